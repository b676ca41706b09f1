// Writes one run into the history database: the whole run or nothing.
#pragma once

#include <string>

#include "history/history_records.hpp"

namespace pexor {

// WAL where the file system gives every process the same shared memory, the rollback
// journal on network file systems.
enum class JournalKind { kWal, kRollback };

struct RecordTiming {
  int busy_timeout_ms = 5000;  // one attempt's wait for the lock
  int give_up_after_ms = 120000;
};

// Creates the database with its schema when absent, migrates an older one, then adds
// the run in one transaction. Throws HistoryError naming the file.
void RecordRun(const std::string& file, const HistoryRecord& record, JournalKind journal,
               const RecordTiming& timing = {});

// What a run uses: the journal that the file's file system allows.
void RecordRunHere(const std::string& file, const HistoryRecord& record);

}  // namespace pexor
