// Runs killed with SIGKILL at seeded random moments, each followed by a normal run on
// the same day. Afterwards every report that went into the pending daily report is
// still pending whole or inside a whole spool entry, the earlier day's report is
// posted exactly once (a doubled posting is a failure, also when the kill fell
// between the entry and the removal), the spool holds only whole entries, and the
// second run's report is complete. The reports span many pages, so a kill could tear
// one that is not written whole; a killed run leaves its marker. One tear stays possible:
// the kernel may end the one large write of the run's own append part way when the kill
// falls inside it (between pages), so the pending report may end with a beginning of that
// run's report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"
#include "run/posting_fixtures.hpp"

namespace pexor::testing {
namespace {

// 420 areas: reports of about 34 KiB, more than eight pages.
const std::vector<std::string> kHostArgs = {"--areas",    "420", "--messages", "1",
                                            "--networks", "2",   "--spool",    "1500"};
constexpr std::size_t kManyPages = 8 * 4096;
constexpr int kKilledStatus = 128 + 9;
constexpr unsigned kSeed = 20240615;
constexpr int kTrials = 60;
constexpr auto kTimeBudget = std::chrono::seconds(40);
bool IsWholeReport(const std::string& text) {
  return text.rfind("PEXOR Message Flow", 0) == 0 && text.size() >= 4 &&
         text.compare(text.size() - 4, 4, "\r\n\r\n") == 0 &&
         text.find("Message or File Area") != std::string::npos;
}

struct Tally {
  int trials = 0;
  int killed_before_posting = 0;  // the earlier day's report still pending
  int killed_after_posting = 0;   // posted; the killed run's own report not appended
  int finished = 0;               // the killed run appended its own report
  int posted_twice = 0;
  int split_entries = 0;
  int killed_before_the_marker = 0;
  int cut_in_its_append = 0;  // the pending report ends with a beginning of the killed run's
};

// The last line of a run marker, without its line end.
std::string LastLine(const std::string& text) {
  std::string_view rest(text);
  while (rest.ends_with('\n') || rest.ends_with('\r'))
    rest.remove_suffix(1);
  const std::size_t end = rest.find_last_of('\n');
  return std::string(end == std::string_view::npos ? rest : rest.substr(end + 1));
}

// Killed inside the append of its own report: its marker's last open is that of the pending
// report, and the pending report, which that append created, is a beginning of the report
// the run made, cut short where the kernel stops such a write: on a page boundary.
bool CutInItsOwnAppend(const std::string& marker, const std::string& its_report,
                       const std::string& pending) {
  const std::string last_open = LastLine(marker);
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return last_open.find("\\PEXOR.REP,BINARY,") != std::string::npos && IsWholeReport(its_report) &&
         !pending.empty() && pending.size() < its_report.size() && pending.size() % page == 0 &&
         its_report.starts_with(pending);
}

// The pending daily report a whole report of the day before, left by a run on that day.
void LeaveYesterdaysReport(Host& host) {
  RunOptions yesterday;
  yesterday.clock = "2024-06-14 12:00:00";
  const RunResult run = host.Run(kArgs, yesterday);
  ASSERT_EQ(run.exit_status, 0) << run.err;
}

// The host back as it was: every file that a run added, changed or removed.
void Restore(const Host& host, const TreeImage& saved) {
  for (const std::string& name : ChangedEntries(saved, ImageOf(host.drive()))) {
    const auto kept = saved.find(name);
    if (kept == saved.end()) {
      fs::remove_all(host.drive() / name);
    } else {
      WriteBytes(host.drive() / name, kept->second);
    }
  }
}

TEST(KilledRun, ReportsArePendingWholeOrPostedWholeAfterAKillAndARun) {
  // One host for every trial, put back as it was before each.
  Host host(kHostArgs);
  LeaveYesterdaysReport(host);
  const PostingState before = PostingStateOf(host);
  ASSERT_GE(before.pending->size(), kManyPages);
  const TreeImage tree_before = ImageOf(host.drive());
  // How long an undisturbed run takes, so the kills spread over all of it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(host.Run(kArgs).exit_status, 0);
  const double run_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<double> moment(0.0, run_seconds * 0.7);
  Tally tally;
  const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
  for (int trial = 0; trial < kTrials && std::chrono::steady_clock::now() < deadline; ++trial) {
    const double delay = moment(random);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", killed after " + std::to_string(delay) +
                 " s");
    ++tally.trials;
    Restore(host, tree_before);

    const RunResult killed = RunKilledAfter(host, delay, kArgs);
    ASSERT_FALSE(killed.timed_out);
    EXPECT_TRUE(NoCrashReport(killed));
    const fs::path log_file = host.main_dir() / "PEXOR1.LOG";
    if (killed.exit_status == kKilledStatus && !fs::exists(log_file)) {
      // The marker is made before anything else and removed last: killed without one,
      // the run had changed nothing yet, or had done all its work (a kill may still
      // fall while the process ends).
      const bool untouched = ChangedEntries(tree_before, ImageOf(host.drive())).empty();
      const std::string its_report = ReadBytes(host.main_dir() / "pexor.txt");
      const std::optional<std::string> pending = PostingStateOf(host).pending;
      const bool done = IsWholeReport(its_report) && its_report != *before.pending && pending &&
                        pending->ends_with(its_report) &&
                        !fs::exists(host.work_dir() / "pexor.sor");
      EXPECT_TRUE(untouched || done) << "killed half way through, and no marker left";
      tally.killed_before_the_marker += untouched ? 1 : 0;
    } else if (killed.exit_status != kKilledStatus) {
      EXPECT_EQ(killed.exit_status, 0) << killed.err;
      EXPECT_FALSE(fs::exists(log_file)) << "a finished run left its marker";
    }
    const PostingState after_kill = PostingStateOf(host);
    const std::string killed_marker = fs::exists(log_file) ? ReadBytes(log_file) : "";
    const std::string killed_report = ReadBytes(host.main_dir() / "pexor.txt");

    const RunResult second = host.Run(kArgs);
    ASSERT_EQ(second.exit_status, 0) << second.err;
    const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
    EXPECT_TRUE(IsWholeReport(report));
    EXPECT_FALSE(fs::exists(log_file));
    EXPECT_FALSE(fs::exists(host.work_dir() / "pexor.sor"));
    const PostingState after = PostingStateOf(host);

    // The spool: its earlier entries as they were, then whole entries of the earlier
    // day's report only.
    ASSERT_EQ(after.spool.compare(0, before.spool.size(), before.spool), 0);
    const SpoolImage added = ReadSpool(std::string_view(after.spool).substr(before.spool.size()));
    if (!added.whole)
      ++tally.split_entries;
    EXPECT_TRUE(added.whole) << "the spool ends inside an entry";
    int posted = 0;
    for (const SpoolEntry& entry : added.entries) {
      EXPECT_EQ(entry.text, *before.pending) << "an entry that is not the earlier report";
      posted += entry.text == *before.pending ? 1 : 0;
    }
    EXPECT_GE(posted, 1) << "the earlier day's report was lost";
    tally.posted_twice += posted > 1 ? 1 : 0;
    EXPECT_LE(posted, 1) << "the earlier day's report was posted again";

    // The pending report: the killed run's report if it got that far, then this one's.
    if (after_kill.pending == before.pending) {
      ++tally.killed_before_posting;
      EXPECT_EQ(after.pending, report);
    } else if (!after_kill.pending || after_kill.pending->empty()) {
      // Killed before its own report went in (the append may have created the file).
      ++tally.killed_after_posting;
      EXPECT_EQ(after.pending, report);
    } else {
      // The torn copy only as the whole of what the killed run left, the next report after it.
      const bool cut = killed.exit_status == kKilledStatus &&
                       CutInItsOwnAppend(killed_marker, killed_report, *after_kill.pending);
      ++(cut ? tally.cut_in_its_append : tally.finished);
      EXPECT_TRUE(cut || IsWholeReport(*after_kill.pending))
          << "a torn report of " << after_kill.pending->size() << " bytes, the marker ending in "
          << LastLine(killed_marker);
      EXPECT_EQ(after.pending, *after_kill.pending + report);
    }
  }
  const std::string summary =
      std::to_string(tally.trials) + " trials: " + std::to_string(tally.killed_before_posting) +
      " killed before the posting, " + std::to_string(tally.killed_after_posting) + " after it, " +
      std::to_string(tally.finished) + " finished, " + std::to_string(tally.cut_in_its_append) +
      " cut short in their own append; " + std::to_string(tally.posted_twice) + " posted twice, " +
      std::to_string(tally.split_entries) + " with a split spool entry, " +
      std::to_string(tally.killed_before_the_marker) + " killed before the marker was made";
  RecordProperty("summary", summary);
  std::printf("%s\n", summary.c_str());
  EXPECT_EQ(tally.split_entries, 0);
  EXPECT_EQ(tally.posted_twice, 0);
  EXPECT_GE(tally.trials, 10);
}

}  // namespace
}  // namespace pexor::testing
