// Runs of the real binary with --history: what the database holds afterwards, many
// nodes at once, killed runs, and databases it cannot use.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "history/history_fixture.hpp"
#include "history/history_reader.hpp"
#include "history/sqlite_database.hpp"
#include "platform/child_process.hpp"
#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"
#include "run/posting_fixtures.hpp"

namespace pexor::testing {
namespace {

std::vector<std::string> WithHistory(const std::string& db, const std::string& network = "1") {
  return {"1", "NETWORKID=" + network, "--history", db};
}

RunOptions At(const std::string& clock) {
  RunOptions options;
  options.clock = clock;
  return options;
}

// Every recorded run has all its areas; the runs counted.
std::int64_t WholeRuns(const std::string& db) {
  // A writable connection lets SQLite roll back a journal that a killed run left behind, which a
  // read-only one cannot do.
  Database check(db, OpenMode::kReadWriteCreate);
  EXPECT_EQ(check.QueryText("PRAGMA integrity_check"), "ok");
  // Each run row carries its own area count, so a run stored without some of its run_areas rows
  // shows up here as a mismatch.
  EXPECT_EQ(check.QueryInteger("SELECT count(*) FROM runs r WHERE r.areas <>"
                               " (SELECT count(*) FROM run_areas a WHERE a.run_id = r.id)"),
            0);
  return check.QueryInteger("SELECT count(*) FROM runs");
}

TEST(HistoryRun, APurgeKeepsEveryDayOfTheFirstRunAndTheNewDayIsCounted) {
  TempTree store;
  const std::string db = (store.path() / "history.db").string();
  const std::vector<std::string> shape = {"--areas", "2", "--networks", "1"};
  auto with = [&shape](std::vector<std::string> more) {
    more.insert(more.begin(), shape.begin(), shape.end());
    return more;
  };
  Host host(with({"--today", "2024-06-14", "--ages", "1=5,3,1,0,0", "--ages", "2=10,2"}));
  Host plain(with({"--today", "2024-06-14", "--ages", "1=5,3,1,0,0", "--ages", "2=10,2"}));
  const RunResult first = host.Run(WithHistory(db), At("2024-06-14 12:00:00"));
  ASSERT_EQ(first.exit_status, 0) << first.err;
  // Everything else the run leaves is as a run without the option leaves it.
  const RunResult without = plain.Run({"1", "NETWORKID=1"}, At("2024-06-14 12:00:00"));
  EXPECT_EQ(first.out, without.out);
  EXPECT_EQ(first.err, without.err);
  // The database lies in a tree of its own, outside the drive, so the two images can be equal
  // although only one run kept a history.
  EXPECT_EQ(ImageOf(host.drive()), ImageOf(plain.drive()));

  // Overnight the host purged the older posts and one of the 14th; two new ones came.
  Host next(with({"--today", "2024-06-15", "--ages", "1=1,0,0", "--ages", "2=11,3,0"}));
  // The new message files are copied over the old ones instead of running the second host, so both
  // runs come from the same main directory and are recorded under the same host.
  for (const std::string& name : ListDirectory(next.message_dir()))
    fs::copy_file(next.message_dir() / name, host.message_dir() / name,
                  fs::copy_options::overwrite_existing);
  const RunResult second = host.Run(WithHistory(db), At("2024-06-15 09:30:00"));
  ASSERT_EQ(second.exit_status, 0) << second.err;

  // Ages count back from the run's day: 5,3,1,0,0 on the 14th gives CHAT1 one post on the 9th,
  // 11th and 13th and two on the 14th. The second run sees only one post on the 14th and none
  // earlier, yet the 14th must stay at 2 and the purged days must remain. SYSP2's posts of the 4th
  // and 12th are seen by both runs and must still count once.
  EXPECT_EQ(DailyRows(db), (std::vector<std::string>{"CHAT1 2024-06-09 1", "CHAT1 2024-06-11 1",
                                                     "CHAT1 2024-06-13 1", "CHAT1 2024-06-14 2",
                                                     "CHAT1 2024-06-15 2", "SYSP2 2024-06-04 1",
                                                     "SYSP2 2024-06-12 1", "SYSP2 2024-06-15 1"}));
  Database check(db, OpenMode::kReadOnly);
  Statement runs(check,
                 "SELECT started, day, node, network_id, echo_tags, sort_order, host, version,"
                 " areas FROM runs ORDER BY id");
  std::vector<std::string> seen;
  while (runs.Step()) {
    std::string row;
    for (int c = 0; c < 9; ++c)
      row += runs.Text(c) + (c < 8 ? "|" : "");
    seen.push_back(row);
  }
  const std::string main_dir = fs::canonical(host.main_dir()).string();
  EXPECT_EQ(seen,
            (std::vector<std::string>{
                "2024-06-14T12:00:00+00:00|2024-06-14|1|1|0|title|" + main_dir + "|7.00.01|2",
                "2024-06-15T09:30:00+00:00|2024-06-15|1|1|0|title|" + main_dir + "|7.00.01|2"}));
}

TEST(HistoryRun, EightNodesFinishingTogetherAreAllRecorded) {
  TempTree store;
  const std::string db = (store.path() / "history.db").string();
  std::vector<std::unique_ptr<Host>> hosts;
  for (int n = 0; n < 8; ++n)
    hosts.push_back(
        std::make_unique<Host>(std::vector<std::string>{"--areas", "3", "--networks", "1"}));
  // The results are sized before any thread starts, so each thread writes to its own element and
  // nothing is reallocated; n is captured by value because the loop goes on changing it.
  std::vector<RunResult> results(hosts.size());
  std::vector<std::thread> runs;
  for (std::size_t n = 0; n < hosts.size(); ++n) {
    runs.emplace_back([&, n] { results[n] = hosts[n]->Run(WithHistory(db)); });
  }
  for (std::thread& run : runs)
    run.join();
  for (const RunResult& result : results) {
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(WholeRuns(db), 8);
  Database check(db, OpenMode::kReadOnly);
  // Each node has its own host directory and shares only the database, so 8 hosts with 3 areas
  // each must give 8 distinct hosts and 24 area rows.
  EXPECT_EQ(check.QueryInteger("SELECT count(DISTINCT host) FROM runs"), 8);
  EXPECT_EQ(check.QueryInteger("SELECT count(*) FROM run_areas"), 24);
}

TEST(HistoryRun, AKilledRunLeavesWholeRunsOnlyAndTheNextRunWorks) {
  constexpr unsigned kSeed = 20240615;
  constexpr int kTrials = 40;
  constexpr auto kTimeBudget = std::chrono::seconds(30);
  TempTree store;
  const std::string db = (store.path() / "history.db").string();
  // Many small areas, so that recording takes a good part of a run.
  Host host({"--areas", "400", "--messages", "1-3", "--networks", "1"});
  // One complete run is timed to scale the kill moments to this machine. It also creates the
  // database, so the count starts at 1.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(host.Run(WithHistory(db)).exit_status, 0);
  const double run_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::int64_t recorded = WholeRuns(db);
  ASSERT_EQ(recorded, 1);

  std::mt19937 random(kSeed);
  // A run of 0.2 seconds is killed between 0.06 and 0.22 seconds after its start: late enough to
  // be well under way, and sometimes past the end so that some runs may finish. The seed fixes the
  // sequence of draws, but the delays still follow the measured time.
  std::uniform_real_distribution<double> moment(run_seconds * 0.3, run_seconds * 1.1);
  int trials = 0;
  int killed_while_recording = 0;  // the report finished, the run not recorded
  const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
  for (; trials < kTrials && std::chrono::steady_clock::now() < deadline; ++trials) {
    const double delay = moment(random);
    SCOPED_TRACE("trial " + std::to_string(trials) + ", killed after " + std::to_string(delay));
    const RunResult killed = RunKilledAfter(host, delay, WithHistory(db));
    ASSERT_FALSE(killed.timed_out);
    // Opening the database after each kill also checks its integrity and that no run is stored in
    // part. The killed run may add one row or none.
    const std::int64_t now = WholeRuns(db);
    EXPECT_LE(now - recorded, 1);
    // The marker is gone once the report is complete, so an absent marker with an unchanged count
    // means that the kill fell between the report and the recording.
    if (now == recorded && !fs::exists(host.main_dir() / "PEXOR1.LOG"))
      ++killed_while_recording;
    recorded = now;
  }
  // Whatever the last kill left behind, an ordinary run must succeed and add exactly one row.
  const RunResult next = host.Run(WithHistory(db));
  EXPECT_EQ(next.exit_status, 0) << next.err;
  EXPECT_EQ(WholeRuns(db), recorded + 1);
  std::printf("%d trials, %d killed after the report and before the run was recorded\n", trials,
              killed_while_recording);
  // The loop stops at 40 trials or after 30 seconds, whichever comes first; fewer than 10 trials
  // would show too little, so that fails the test.
  EXPECT_GE(trials, 10);
}

TEST(HistoryRun, AnUnusableDatabaseIsNamedAfterTheReportIsComplete) {
  TempTree store;
  const fs::path dir = store.path() / "db";
  fs::create_directory(dir);
  Host reference({"--areas", "3", "--networks", "1", "--pending-report", "2024-06-14"});
  ASSERT_EQ(reference.Run({"1", "NETWORKID=1"}).exit_status, 0);
  struct Case {
    std::string name;
    std::string sql;  // builds the file; empty: the bytes below
    std::string bytes;
    std::string reason;
    bool as_nobody = false;
  };
  const Case cases[] = {
      {"garbage.db", "", std::string(4096, '\x01'), "file is not a database"},
      {"newer.db", "PRAGMA user_version = 40", "",
       "the run history has schema version 40, newer than this program's 2"},
      {"foreign.db", "CREATE TABLE t(x); INSERT INTO t VALUES(1)", "",
       "a SQLite database that is not a run history"},
      {"readonly.db", "", "", "attempt to write a readonly database", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only root can start the run as another user, so without root the read-only case is skipped.
    if (c.as_nobody && !RunningAsRoot())
      continue;
    const fs::path file = dir / c.name;
    if (!c.sql.empty()) {
      // The connection is confined to this block, so it is gone before the directory is imaged and
      // the run opens the file.
      Database setup(file.string(), OpenMode::kReadWriteCreate);
      setup.Execute(c.sql);
    } else if (!c.bytes.empty()) {
      WriteBytes(file, c.bytes);
    } else {
      // A history that another user keeps; this user may read it only.
      Host other({"--areas", "1", "--networks", "1"});
      // This run is made as root, so the history belongs to root and the later run as nobody
      // cannot write to it.
      ASSERT_EQ(other.Run(WithHistory(file.string())).exit_status, 0);
    }
    // The whole directory is imaged, not just the file, so a journal or other file left beside the
    // database would also count as a change.
    const TreeImage db_before = ImageOf(dir);
    Host host({"--areas", "3", "--networks", "1", "--pending-report", "2024-06-14"});
    RunOptions options;
    if (c.as_nobody) {
      // The host tree is opened but the database directory is not, so the history is what the run
      // fails on and not its own report or spool.
      OpenToEveryone(host.drive());
      options.as_nobody = true;
    }
    const RunResult run = host.Run(WithHistory(file.string()), options);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "*** Error - unable to record the run in " + file.string() + ": " +
                           c.reason + " ***\n");
    // The report, the posting and the pending report are complete; the marker is gone.
    EXPECT_EQ(ReadBytes(host.main_dir() / "pexor.txt"),
              ReadBytes(reference.main_dir() / "pexor.txt"));
    EXPECT_EQ(ReadBytes(host.data_dir() / "PEXOR.REP"),
              ReadBytes(reference.data_dir() / "PEXOR.REP"));
    EXPECT_EQ(ReadBytes(host.data_dir() / "LOCAL.NET").size(),
              ReadBytes(reference.data_dir() / "LOCAL.NET").size());
    EXPECT_FALSE(fs::exists(host.main_dir() / "PEXOR1.LOG"));
    EXPECT_EQ(ChangedEntries(db_before, ImageOf(dir)), std::vector<std::string>{});
  }
}

TEST(HistoryRun, AFileOfTheRunIsNeverTakenForTheHistory) {
  Host host({"--areas", "2", "--networks", "1"});
  ASSERT_EQ(host.Run({"1", "NETWORKID=1"}).exit_status, 0);
  const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
  const fs::path net = host.data_dir() / "net.1";
  const std::string net_bytes = ReadBytes(net);
  // One target is the report that the run writes, the other a data file of the host. Both must be
  // refused by name with status 2, and after both runs their bytes must equal those left by the
  // run without a history.
  for (const fs::path& target : {host.main_dir() / "pexor.txt", net}) {
    const RunResult run = host.Run(WithHistory(target.string()));
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "*** Error - unable to record the run in " + target.string() +
                           ": it is a file this run reads or writes ***\n");
  }
  EXPECT_EQ(ReadBytes(host.main_dir() / "pexor.txt"), report);
  EXPECT_EQ(ReadBytes(net), net_bytes);
}

}  // namespace
}  // namespace pexor::testing
