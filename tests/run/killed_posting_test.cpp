// Runs posting a small and a 4 MiB pending report, killed by SIGKILL at seeded random
// moments, each followed by a normal run on the same day: the report is in the spool
// exactly once and whole, and nothing else in the spool changed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"
#include "run/posting_fixtures.hpp"

namespace pexor::testing {
namespace {

const std::vector<std::string> kHostArgs = {"--areas",          "1",          "--networks", "2",
                                            "--pending-report", "2024-06-14", "--spool",    "1500"};
constexpr unsigned kSeed = 20240614;
constexpr auto kTimeBudget = std::chrono::seconds(20);  // each of the two sizes

struct Tally {
  int trials = 0;
  // Where the kills fell: before the entry was written, while it was (the spool left
  // ending inside it), between the entry and the removal of the pending report.
  int before_entry = 0;
  int inside_entry = 0;
  int before_removal = 0;
  int lost = 0;
  int doubled = 0;
  int torn = 0;
  int other_changes = 0;
};

Tally KillTrials(const std::string& pending, int trials, unsigned seed) {
  const double run_seconds = SecondsOfARun(kHostArgs, pending);
  EXPECT_GT(run_seconds, 0);
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> moment(0.0, run_seconds);
  Tally tally;
  const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
  while (tally.trials < trials && std::chrono::steady_clock::now() < deadline) {
    const double delay = moment(random);
    SCOPED_TRACE("trial " + std::to_string(tally.trials) + ", killed after " +
                 std::to_string(delay) + " s");
    ++tally.trials;
    Host host(kHostArgs);
    if (!pending.empty())
      WriteBytes(host.data_dir() / "PEXOR.REP", pending);
    const PostingState before = PostingStateOf(host);

    const RunResult killed = RunKilledAfter(host, delay, kArgs);
    EXPECT_FALSE(killed.timed_out);
    EXPECT_TRUE(NoCrashReport(killed));
    const PostingState after_kill = PostingStateOf(host);
    if (after_kill.pending == before.pending) {
      const SpoolImage left =
          ReadSpool(std::string_view(after_kill.spool).substr(before.spool.size()));
      tally.before_entry += left.entries.empty() ? 1 : 0;
      tally.inside_entry += left.whole ? 0 : 1;
      tally.before_removal += left.whole && !left.entries.empty() ? 1 : 0;
    }
    const RunResult next = host.Run(kArgs);
    EXPECT_EQ(next.exit_status, 0) << next.err;

    const PostingState after = PostingStateOf(host);
    if (after.spool.compare(0, before.spool.size(), before.spool) != 0) {
      ++tally.other_changes;
      continue;
    }
    const SpoolImage added = ReadSpool(std::string_view(after.spool).substr(before.spool.size()));
    const int posted = EntriesWithText(added, *before.pending);
    tally.torn += added.whole ? 0 : 1;
    tally.lost += posted == 0 ? 1 : 0;
    tally.doubled += posted > 1 ? 1 : 0;
    tally.other_changes += static_cast<int>(added.entries.size()) > posted ? 1 : 0;
  }
  return tally;
}

void Report(const char* what, const Tally& tally) {
  const std::string summary =
      std::string(what) + ": " + std::to_string(tally.trials) + " trials, " + "killed " +
      std::to_string(tally.before_entry) + " before the entry, " +
      std::to_string(tally.inside_entry) + " inside it, " + std::to_string(tally.before_removal) +
      " between it and the removal; " + std::to_string(tally.doubled) + " posted twice, " +
      std::to_string(tally.lost) + " lost, " + std::to_string(tally.torn) + " torn, " +
      std::to_string(tally.other_changes) + " with other changes";
  ::testing::Test::RecordProperty(what, summary);
  std::printf("%s\n", summary.c_str());
  EXPECT_EQ(tally.doubled, 0) << summary;
  EXPECT_EQ(tally.lost, 0) << summary;
  EXPECT_EQ(tally.torn, 0) << summary;
  EXPECT_EQ(tally.other_changes, 0) << summary;
  EXPECT_GE(tally.trials, 10) << summary;
}

TEST(KilledPosting, TheReportIsPostedOnceWholeWhereverTheKillFalls) {
  Report("small report", KillTrials("", 60, kSeed));
  Report("4 MiB report", KillTrials(PendingReportOfSize(std::size_t{4} << 20), 40, kSeed + 1));
}

}  // namespace
}  // namespace pexor::testing
