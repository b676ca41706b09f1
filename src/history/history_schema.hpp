// The history's tables, their version in PRAGMA user_version and the steps from each
// version to the next.
#pragma once

#include <cstdint>

#include "history/sqlite_database.hpp"

namespace pexor {

inline constexpr std::int64_t kHistorySchemaVersion = 2;

// Inside the caller's write transaction: a new database gets the whole schema, an
// older one the steps it lacks (up to `target`; tests build older versions). Throws
// HistoryError for a database of a newer version or one that is not a run history.
void MigrateHistorySchema(Database& db, std::int64_t target = kHistorySchemaVersion);

// The version the file holds, checked to be one this program can read (and, unless
// empty_allowed, a history already). Reads only.
std::int64_t CheckHistorySchema(Database& db, bool empty_allowed = false);

}  // namespace pexor
