#include "history/history_schema.hpp"

#include <string>

namespace pexor {

namespace {

// Step n takes a database from version n to n + 1. Steps are never edited once
// released: a change is a new step.
constexpr const char* kSteps[] = {
    // 0 -> 1: runs, what each reported, and the highest daily counts seen.
    R"sql(
CREATE TABLE runs(
  id INTEGER PRIMARY KEY,
  started TEXT NOT NULL,
  day TEXT NOT NULL,
  node TEXT NOT NULL,
  network_id INTEGER NOT NULL,
  network_name TEXT NOT NULL,
  echo_tags INTEGER NOT NULL,
  sort_order TEXT NOT NULL,
  host TEXT NOT NULL,
  version TEXT NOT NULL,
  areas INTEGER NOT NULL);
CREATE TABLE run_areas(
  run_id INTEGER NOT NULL REFERENCES runs(id),
  position INTEGER NOT NULL,
  area TEXT NOT NULL,
  file TEXT NOT NULL,
  title TEXT NOT NULL,
  posts INTEGER NOT NULL,
  max_age INTEGER NOT NULL,
  min_age INTEGER NOT NULL,
  average_age REAL NOT NULL,
  flow REAL NOT NULL,
  posts_7d INTEGER NOT NULL,
  posts_30d INTEGER NOT NULL,
  newest TEXT,
  oldest TEXT,
  undated INTEGER NOT NULL,
  dormant INTEGER NOT NULL,
  daily_posts TEXT NOT NULL,
  PRIMARY KEY(run_id, position)) WITHOUT ROWID;
CREATE TABLE daily_posts(
  host TEXT NOT NULL,
  area TEXT NOT NULL,
  day TEXT NOT NULL,
  posts INTEGER NOT NULL,
  PRIMARY KEY(host, area, day)) WITHOUT ROWID;
)sql",
    // 1 -> 2: the viewer looks runs up by host and network, titles by area.
    R"sql(
CREATE INDEX runs_by_host ON runs(host, network_id, id);
CREATE INDEX run_areas_by_area ON run_areas(area, run_id);
)sql",
};
static_assert(std::size(kSteps) == kHistorySchemaVersion);

std::int64_t CheckedVersion(Database& db) {
  // One statement, so both come from the same state of a file that others may be
  // writing at this moment.
  Statement query(db,
                  "SELECT (SELECT user_version FROM pragma_user_version),"
                  " (SELECT count(*) FROM sqlite_schema)");
  query.Step();
  const std::int64_t version = query.Integer(0);
  const bool holds_tables = query.Integer(1) > 0;
  if (version > kHistorySchemaVersion) {
    throw HistoryError(db.file(), "the run history has schema version " + std::to_string(version) +
                                      ", newer than this program's " +
                                      std::to_string(kHistorySchemaVersion));
  }
  if (version < 0 || (version == 0 && holds_tables))
    throw HistoryError(db.file(), "a SQLite database that is not a run history");
  return version;
}

}  // namespace

void MigrateHistorySchema(Database& db, std::int64_t target) {
  for (std::int64_t version = CheckedVersion(db); version < target; ++version) {
    db.Execute(kSteps[version]);
    // PRAGMA takes no bound parameters; the number is our own.
    db.Execute("PRAGMA user_version = " + std::to_string(version + 1));
  }
}

std::int64_t CheckHistorySchema(Database& db, bool empty_allowed) {
  const std::int64_t version = CheckedVersion(db);
  if (version == 0 && !empty_allowed)
    throw HistoryError(db.file(), "holds no run history yet");
  return version;
}

}  // namespace pexor
