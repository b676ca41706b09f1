// Recording runs into the history database and reading them back.
#include "history/record_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "history/csv_view.hpp"
#include "history/history_fixture.hpp"
#include "history/history_reader.hpp"
#include "history/history_schema.hpp"
#include "history/sqlite_database.hpp"
#include "support/temp_tree.hpp"

namespace pexor::testing {
namespace {

TEST(RecordRun, APurgeNeverLowersADayAndNewDaysAreCounted) {
  ScratchTree tree;
  const std::string db = (tree / "history.db").string();
  // Each pair is an age in days and a count: ages 0, 1 and 29 on 14 June are 14 June, 13 June and
  // 16 May.
  RecordRun(db, MakeRecord("2024-06-14", {{"general", "General", {{0, 3}, {1, 5}, {29, 2}}}}),
            JournalKind::kWal);
  // The next day the base was purged: the oldest day is gone, one day lost posts.
  RecordRun(db, MakeRecord("2024-06-15", {{"GENERAL", "General", {{0, 4}, {1, 1}, {2, 5}}}}),
            JournalKind::kWal);
  // 14 June stays at 3 although the second run counted 1, and 16 May keeps its 2 although the
  // second run did not report it. The single row for each day also shows that general and GENERAL
  // are one area.
  EXPECT_EQ(DailyRows(db),
            (std::vector<std::string>{"GENERAL 2024-05-16 2", "GENERAL 2024-06-13 5",
                                      "GENERAL 2024-06-14 3", "GENERAL 2024-06-15 4"}));
}

TEST(RecordRun, TitlesAndNamesAreStoredAsTheyAre) {
  ScratchTree tree;
  const std::string db = (tree / "history.db").string();
  // Pasted into SQL text, the quotes would end the literal and start a second statement. Reading
  // the title back unchanged shows that it went in as plain data.
  const std::string title = "Bob's \"best\"'); DROP TABLE runs; -- =1+1";
  const std::string host = "/srv/o'brien \"x\"/BBS";
  RecordRun(db, MakeRecord("2024-06-15", {{"it's", title, {{0, 1}}}}, host), JournalKind::kWal);
  HistoryReader reader(db);
  const std::vector<HistoryAreaName> areas = reader.Areas({});
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].host, host);
  EXPECT_EQ(areas[0].file, "it's");
  // The area key is the file name in upper case, while file keeps the run's spelling.
  EXPECT_EQ(areas[0].area, "IT'S");
  EXPECT_EQ(areas[0].title, title);
  // A field that contains double quotes is wrapped in quotes and its own quotes are doubled. The
  // apostrophe in it's needs no wrapping, and each row ends in CR LF.
  EXPECT_EQ(HistoryCsv(reader, {}),
            "host,file,title,day,posts\r\n"
            "\"/srv/o'brien \"\"x\"\"/BBS\",it's,\"Bob's \"\"best\"\"'); DROP TABLE runs; -- "
            "=1+1\",2024-06-15,1\r\n");
}

TEST(RecordRun, TheLatestTitleAndSpellingOfAnAreaAreShown) {
  ScratchTree tree;
  const std::string db = (tree / "history.db").string();
  RecordRun(db, MakeRecord("2024-06-14", {{"General", "Old title", {{0, 1}}}}), JournalKind::kWal);
  RecordRun(db, MakeRecord("2024-06-15", {{"GENERAL", "New title", {{0, 1}}}}), JournalKind::kWal);
  // This run is recorded last but has the earliest day, and its last argument puts it in network
  // 3.
  RecordRun(db,
            MakeRecord("2024-06-13", {{"general", "Other network", {{0, 1}}}}, "/srv/kest/BBS", 3),
            JournalKind::kWal);
  HistoryReader reader(db);
  HistoryFilter network2;
  network2.network = 2;
  // Runs made without a network argument belong to network 2, so the filter leaves the first two.
  // They share one area, and the later one supplies its spelling and title.
  const std::vector<HistoryAreaName> areas = reader.Areas(network2);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].file, "GENERAL");
  EXPECT_EQ(areas[0].title, "New title");
  // Without a filter the run recorded last supplies the title, even though its day is 13 June, so
  // "latest" does not mean the latest day.
  EXPECT_EQ(reader.Areas({}).at(0).title, "Other network");
}

TEST(RecordRun, JournalFollowsTheFileSystemKind) {
  ScratchTree tree;
  for (const auto& [journal, expected] :
       {std::pair{JournalKind::kWal, "wal"}, std::pair{JournalKind::kRollback, "delete"}}) {
    const std::string db = (tree / ("h-" + std::string(expected) + ".db")).string();
    // In the rollback case three runs create the file, switch it to WAL and switch it back. In the
    // WAL case the middle run is skipped and the last one must keep the mode.
    RecordRun(db, MakeRecord("2024-06-15", {{"A", "A", {{0, 1}}}}), journal);
    // A WAL database that moved to a network file system goes back to the rollback journal.
    if (journal == JournalKind::kRollback)
      RecordRun(db, MakeRecord("2024-06-15", {}), JournalKind::kWal);
    RecordRun(db, MakeRecord("2024-06-15", {}), journal);
    // WAL mode is stored in the database file, so a new connection reports what the last run left
    // behind.
    Database check(db, OpenMode::kReadOnly);
    EXPECT_EQ(check.QueryText("PRAGMA journal_mode"), expected);
  }
}

TEST(RecordRun, ManyWritersAtOnceAreAllRecordedThroughRetries) {
  ScratchTree tree;
  const std::string db = (tree / "history.db").string();
  // A tiny lock wait, so that the writers meet SQLITE_BUSY and go round the retry loop.
  RecordTiming timing;
  timing.busy_timeout_ms = 1;
  std::vector<std::thread> writers;
  // Sized before the threads start: each thread writes its own element and the vector never grows,
  // so no lock is needed.
  std::vector<std::string> failures(8);
  for (int w = 0; w < 8; ++w) {
    // w is captured by value because the loop changes it while the threads run. The variables
    // captured by reference outlive the threads, which are joined below.
    writers.emplace_back([&db, &timing, &failures, w] {
      // An exception that leaves a thread function ends the whole program, so a HistoryError is
      // kept as text and compared after the join.
      try {
        RecordRun(db, MakeRecord("2024-06-15", {{"A" + std::to_string(w), "T", {{0, w + 1}}}}),
                  JournalKind::kWal, timing);
      } catch (const HistoryError& error) {
        failures[static_cast<std::size_t>(w)] = error.what();
      }
    });
  }
  for (std::thread& writer : writers)
    writer.join();
  EXPECT_EQ(failures, std::vector<std::string>(8));
  Database check(db, OpenMode::kReadOnly);
  EXPECT_EQ(check.QueryInteger("SELECT count(*) FROM runs"), 8);
  // Writer w posts w + 1, so the sum is 1 + 2 + ... + 8 = 36; a lost or doubled write would change
  // it.
  EXPECT_EQ(check.QueryInteger("SELECT sum(posts) FROM daily_posts"), 36);
}

TEST(RecordRun, AnOlderSchemaIsMigratedAndKeepsItsRuns) {
  ScratchTree tree;
  const std::string db = (tree / "history.db").string();
  {
    // This connection closes at the end of the block, before RecordRun opens the same file.
    Database old(db, OpenMode::kReadWriteCreate);
    old.Execute("BEGIN");
    MigrateHistorySchema(old, 1);
    // No column names are given, so the values must match the number and order of the columns in
    // schema version 1.
    old.Execute(
        "INSERT INTO runs VALUES(1, 't', '2024-06-01', '1', 2, 'n', 0, 'title', '/h', 'v', 0)");
    old.Execute("INSERT INTO daily_posts VALUES('/h', 'A', '2024-06-01', 7)");
    old.Execute("COMMIT");
  }
  RecordRun(db, MakeRecord("2024-06-15", {{"A", "A", {{0, 1}}}}, "/h"), JournalKind::kWal);
  Database check(db, OpenMode::kReadOnly);
  EXPECT_EQ(check.QueryInteger("PRAGMA user_version"), kHistorySchemaVersion);
  EXPECT_EQ(check.QueryInteger("SELECT count(*) FROM runs"), 2);
  // A version number could be raised without the schema changing, so the presence of runs_by_host
  // is checked too.
  EXPECT_EQ(check.QueryInteger("SELECT count(*) FROM sqlite_schema WHERE name = 'runs_by_host'"),
            1);
  EXPECT_EQ(DailyRows(db), (std::vector<std::string>{"A 2024-06-01 7", "A 2024-06-15 1"}));
}

TEST(RecordRun, UnusableDatabasesAreNamedAndLeftAsTheyWere) {
  ScratchTree tree;
  const std::string record_day = "2024-06-15";
  struct Case {
    std::string name;
    std::string setup_sql;  // run on a new database; empty: bytes instead
    std::string bytes;
    std::string reason;
  };
  // The first two are real SQLite files with an unknown version or a foreign table; the last two
  // have no valid header. The truncated one holds the 15 letters of the header string without its
  // closing zero byte. An empty file would not do here, because SQLite takes it for a new
  // database.
  const Case cases[] = {
      {"newer", "PRAGMA user_version = 99", "", "newer than this program's"},
      {"foreign", "CREATE TABLE notes(x)", "", "not a run history"},
      {"garbage", "", std::string(4096, 'x'), "not a database"},
      {"truncated", "", "SQLite format 3", "not a database"},
  };
  for (const Case& c : cases) {
    const std::string db = (tree / (c.name + ".db")).string();
    if (c.setup_sql.empty()) {
      tree.Write(c.name + ".db", c.bytes);
    } else {
      Database setup(db, OpenMode::kReadWriteCreate);
      setup.Execute(c.setup_sql);
    }
    // Read after the setup connection has closed, so these are the final bytes. The comparison
    // below then shows even a change to the file header.
    const std::string before = ScratchTree::ReadFile(db);
    try {
      RecordRun(db, MakeRecord(record_day, {{"A", "A", {{0, 1}}}}), JournalKind::kRollback);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const HistoryError& error) {
      EXPECT_EQ(error.file(), db);
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << c.name << ": " << error.what();
    }
    EXPECT_EQ(ScratchTree::ReadFile(db), before) << c.name;
    // The braces matter: with parentheses this statement would declare a variable named db instead
    // of opening the file.
    EXPECT_THROW(HistoryReader{db}, HistoryError) << c.name;
  }
}

}  // namespace
}  // namespace pexor::testing
