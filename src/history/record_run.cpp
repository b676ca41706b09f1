#include "history/record_run.hpp"

#include <chrono>
#include <random>
#include <thread>

#include "common/text.hpp"
#include "history/history_schema.hpp"
#include "history/iso_day.hpp"
#include "history/sqlite_database.hpp"
#include "platform/file_system_kind.hpp"

namespace pexor {

namespace {

constexpr const char* kInsertRun =
    "INSERT INTO runs(started, day, node, network_id, network_name, echo_tags, sort_order,"
    " host, version, areas) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
constexpr const char* kInsertArea =
    "INSERT INTO run_areas(run_id, position, area, file, title, posts, max_age, min_age,"
    " average_age, flow, posts_7d, posts_30d, newest, oldest, undated, dormant, daily_posts)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)";
// A later purge of the base shows fewer posts for a day; what was seen once stays.
constexpr const char* kRaiseDailyCount =
    "INSERT INTO daily_posts(host, area, day, posts) VALUES(?1, ?2, ?3, ?4)"
    " ON CONFLICT(host, area, day) DO UPDATE SET posts = max(posts, excluded.posts)";

std::string DailyText(const HistoryArea& area) {
  std::string text;
  for (std::size_t k = 0; k < area.daily_posts.size(); ++k) {
    if (k > 0)
      text += ',';
    text += std::to_string(area.daily_posts[k]);
  }
  return text;
}

void InsertRun(Database& db, const HistoryRecord& record) {
  const HistoryRun& run = record.run;
  const std::optional<std::int64_t> run_day = ParseIsoDay(run.day);
  if (!run_day)
    throw HistoryError(db.file(), "the run has no valid day: " + run.day);

  Statement insert_run(db, kInsertRun);
  insert_run.Bind(1, run.started).Bind(2, run.day).Bind(3, run.node).Bind(4, run.network_id);
  insert_run.Bind(5, run.network_name).Bind(6, std::int64_t{run.echo_tags}).Bind(7, run.order);
  insert_run.Bind(8, run.host).Bind(9, run.version);
  insert_run.Bind(10, static_cast<std::int64_t>(record.areas.size()));
  insert_run.Run();
  const std::int64_t run_id = db.LastInsertRowId();

  Statement insert_area(db, kInsertArea);
  Statement raise_count(db, kRaiseDailyCount);
  std::int64_t position = 0;
  for (const HistoryArea& area : record.areas) {
    const std::string key = UpperAscii(area.file);
    insert_area.Bind(1, run_id).Bind(2, ++position).Bind(3, key).Bind(4, area.file);
    insert_area.Bind(5, area.title).Bind(6, area.posts).Bind(7, area.max_age);
    insert_area.Bind(8, area.min_age).Bind(9, area.average_age).Bind(10, area.flow);
    insert_area.Bind(11, area.posts_7d).Bind(12, area.posts_30d).Bind(13, area.newest);
    insert_area.Bind(14, area.oldest).Bind(15, area.undated);
    insert_area.Bind(16, std::int64_t{area.dormant}).Bind(17, DailyText(area));
    insert_area.Run();
    for (std::size_t k = 0; k < area.daily_posts.size(); ++k) {
      // A day without posts needs no row: an absent day counts as none.
      if (area.daily_posts[k] <= 0)
        continue;
      raise_count.Bind(1, run.host).Bind(2, key);
      raise_count.Bind(3, IsoDayText(*run_day - static_cast<std::int64_t>(k)));
      raise_count.Bind(4, area.daily_posts[k]);
      raise_count.Run();
    }
  }
}

void RecordOnce(const std::string& file, const HistoryRecord& record, JournalKind journal,
                int busy_timeout_ms) {
  Database db(file, OpenMode::kReadWriteCreate);
  db.SetBusyTimeout(busy_timeout_ms);
  // A file that is no history of ours is refused before anything is written to it,
  // the journal mode in its header included.
  CheckHistorySchema(db, true);
  if (journal == JournalKind::kWal) {
    db.KeepWalFiles();
    // What stays is then an empty log, not a copy of the last run.
    db.QueryInteger("PRAGMA journal_size_limit = 0");
  }
  db.QueryText(journal == JournalKind::kWal ? "PRAGMA journal_mode = WAL"
                                            : "PRAGMA journal_mode = DELETE");
  // The write lock first, so that two runs never both start the schema.
  db.Execute("BEGIN IMMEDIATE");
  try {
    MigrateHistorySchema(db);
    InsertRun(db, record);
    db.Execute("COMMIT");
  } catch (const HistoryError&) {
    try {
      db.Execute("ROLLBACK");
    } catch (const HistoryError&) {
      // Already rolled back by SQLite itself.
    }
    throw;
  }
}

}  // namespace

void RecordRun(const std::string& file, const HistoryRecord& record, JournalKind journal,
               const RecordTiming& timing) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timing.give_up_after_ms);
  std::minstd_rand jitter(std::random_device{}());
  for (int pause_ms = 10;; pause_ms = std::min(pause_ms * 2, 500)) {
    try {
      RecordOnce(file, record, journal, timing.busy_timeout_ms);
      return;
    } catch (const HistoryError& error) {
      // A lock SQLite's own wait did not get (a journal mode change, a WAL
      // recovery): try again from the start, unless the time is up.
      if (!error.busy())
        throw;
      if (std::chrono::steady_clock::now() >= deadline) {
        throw HistoryError(file, "still locked by other connections after " +
                                     std::to_string(timing.give_up_after_ms / 1000) +
                                     " seconds; the run is not recorded");
      }
    }
    std::this_thread::sleep_for(
        std::chrono::milliseconds(pause_ms + static_cast<int>(jitter() % 50)));
  }
}

void RecordRunHere(const std::string& file, const HistoryRecord& record) {
  RecordRun(file, record, OnNetworkFileSystem(file) ? JournalKind::kRollback : JournalKind::kWal);
}

}  // namespace pexor
