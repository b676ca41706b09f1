// Runs killed with SIGKILL at seeded random moments, each followed by a normal run on
// the same day. Afterwards every report that went into the pending daily report is
// still pending whole or inside a whole spool entry, the earlier day's report is
// posted once (twice only when the kill fell after its entry was complete and before
// the pending report was deleted), the spool holds only whole entries, and the
// second run's report is complete.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

const std::vector<std::string> kHostArgs = {"--areas",          "8",          "--networks", "2",
                                            "--pending-report", "2024-06-14", "--spool",    "1500"};
constexpr unsigned kSeed = 20240615;
constexpr int kTrials = 60;
constexpr auto kTimeBudget = std::chrono::seconds(40);
// The last open of the posting; a kill after it and before the next open may find the
// entry complete and the pending report not yet deleted.
constexpr std::string_view kSpoolOpen = "C:\\BBS\\DATA\\LOCAL.NET,BINARY,,";

bool IsWholeReport(const std::string& text) {
  return text.rfind("PEXOR Message Flow", 0) == 0 && text.size() >= 4 &&
         text.compare(text.size() - 4, 4, "\r\n\r\n") == 0 &&
         text.find("Message or File Area") != std::string::npos;
}

std::string LastLine(const std::string& log) {
  std::string body = log;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
    body.pop_back();
  const std::size_t start = body.rfind('\n');
  return start == std::string::npos ? body : body.substr(start + 1);
}

struct Tally {
  int trials = 0;
  int killed_before_posting = 0;  // the earlier day's report still pending
  int killed_after_posting = 0;   // posted; the killed run's own report not appended
  int finished = 0;               // the killed run appended its own report
  int posted_twice = 0;
  int split_entries = 0;
};

TEST(KilledRun, ReportsArePendingWholeOrPostedWholeAfterAKillAndARun) {
  // How long an undisturbed run takes, so the kills spread over all of it.
  double run_seconds = 0;
  {
    Host host(kHostArgs);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(host.Run(kArgs).exit_status, 0);
    run_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<double> moment(0.0, run_seconds * 0.7);
  Tally tally;
  const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
  for (int trial = 0; trial < kTrials && std::chrono::steady_clock::now() < deadline; ++trial) {
    const double delay = moment(random);
    SCOPED_TRACE("trial " + std::to_string(trial) + ", killed after " + std::to_string(delay) +
                 " s");
    ++tally.trials;
    Host host(kHostArgs);
    const PostingState before = PostingStateOf(host);

    const RunResult killed = RunKilledAfter(host, delay, kArgs);
    ASSERT_FALSE(killed.timed_out);
    EXPECT_TRUE(NoCrashReport(killed));
    const fs::path log_file = host.main_dir() / "PEXOR1.LOG";
    const std::string killed_log = fs::exists(log_file) ? ReadBytes(log_file) : "";
    const PostingState after_kill = PostingStateOf(host);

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
    if (posted == 2) {
      ++tally.posted_twice;
      EXPECT_EQ(LastLine(killed_log).rfind(kSpoolOpen, 0), 0u)
          << "posted twice, yet the kill fell elsewhere: " << LastLine(killed_log);
    }
    EXPECT_LE(posted, 2);

    // The pending report: the killed run's report if it got that far, then this one's.
    if (after_kill.pending == before.pending) {
      ++tally.killed_before_posting;
      EXPECT_EQ(after.pending, report);
    } else if (!after_kill.pending || after_kill.pending->empty()) {
      // Killed before its own report went in (the append may have created the file).
      ++tally.killed_after_posting;
      EXPECT_EQ(after.pending, report);
    } else {
      ++tally.finished;
      EXPECT_TRUE(IsWholeReport(*after_kill.pending))
          << "a torn report of " << after_kill.pending->size() << " bytes";
      EXPECT_EQ(after.pending, *after_kill.pending + report);
    }
  }
  const std::string summary =
      std::to_string(tally.trials) + " trials: " + std::to_string(tally.killed_before_posting) +
      " killed before the posting, " + std::to_string(tally.killed_after_posting) + " after it, " +
      std::to_string(tally.finished) + " finished; " + std::to_string(tally.posted_twice) +
      " posted twice, " + std::to_string(tally.split_entries) + " with a split spool entry";
  RecordProperty("summary", summary);
  std::printf("%s\n", summary.c_str());
  EXPECT_EQ(tally.split_entries, 0);
  EXPECT_GE(tally.trials, 10);
}

}  // namespace
}  // namespace pexor::testing
