// The posting beside other writers: another program appending whole entries to the
// spool while a 4 MiB report goes in, and two nodes starting together on a new day.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/system_paths.hpp"
#include "platform/host_file.hpp"
#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"
#include "run/posting_fixtures.hpp"

namespace pexor::testing {
namespace {

const std::vector<std::string> kHostArgs = {"--areas",          "2",          "--networks", "2",
                                            "--pending-report", "2024-06-14", "--spool",    "1500"};
constexpr unsigned kSeed = 1506;
constexpr int kWriterTrials = 10;
constexpr int kTogetherTrials = 20;

// Appends whole entries, one write each, at random intervals until told to stop;
// returns their texts.
std::vector<std::string> AppendEntriesUntil(const fs::path& spool, const std::atomic<bool>& stop,
                                            unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> length(100, 3000);
  std::uniform_int_distribution<int> pause_us(0, 300);
  HostFile file =
      HostFile::Open(spool.string(), {FileAccess::kWrite, true, false, true}, "LOCAL.NET");
  std::vector<std::string> texts;
  for (int number = 1; !stop; ++number) {
    const std::string entry = ForeignEntry(number, length(random));
    file.Append(entry);
    texts.push_back(entry.substr(kMessageHeaderSize));
    std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
  }
  file.Close();
  return texts;
}

TEST(PostingConcurrency, AnotherWriterAppendingMeanwhileNeverLandsInsideTheEntry) {
  const std::string pending = PendingReportOfSize(std::size_t{4} << 20);
  int overlapped = 0;
  for (int trial = 0; trial < kWriterTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Host host(kHostArgs);
    WriteBytes(host.data_dir() / "PEXOR.REP", pending);
    const PostingState before = PostingStateOf(host);

    std::atomic<bool> stop = false;
    std::vector<std::string> written;
    std::thread writer(
        [&] { written = AppendEntriesUntil(host.data_dir() / "LOCAL.NET", stop, kSeed + trial); });
    const RunResult run = host.Run(kArgs);
    stop = true;
    writer.join();
    ASSERT_EQ(run.exit_status, 0) << run.err;

    const std::string spool = PostingStateOf(host).spool;
    ASSERT_EQ(spool.compare(0, before.spool.size(), before.spool), 0);
    const SpoolImage added = ReadSpool(std::string_view(spool).substr(before.spool.size()));
    ASSERT_TRUE(added.whole) << "the spool no longer walks by TextLength";
    EXPECT_EQ(EntriesWithText(added, pending), 1);
    std::vector<std::string> theirs;
    bool after_ours = false;
    for (const SpoolEntry& entry : added.entries) {
      if (entry.text == pending)
        after_ours = true;
      else
        theirs.push_back(entry.text);
      overlapped += after_ours && entry.text != pending ? 1 : 0;
    }
    EXPECT_EQ(theirs, written) << "the other writer's entries, whole and in order";
  }
  // Entries the other writer appended after the report: the two really ran together.
  EXPECT_GT(overlapped, 0);
}

// A second main directory for node 2: its own report and work files, the same data and
// message directories.
fs::path SecondMainDirectory(const Host& host) {
  const fs::path main2 = host.drive() / "BBS2";
  fs::create_directories(main2 / "WORK");
  for (const char* file : {"database.cfg", "main.cfg"})
    fs::copy_file(host.main_dir() / file, main2 / file);
  const std::string record = ReadBytes(host.main_dir() / "syspaths.cfg");
  SystemPaths paths = SystemPaths::Decode(record);
  paths.StoreSlot(kReportDirSlot, "C:\\BBS2");
  paths.StoreSlot(kWorkDirSlot, "C:\\BBS2\\WORK\\");
  WriteBytes(main2 / "syspaths.cfg", std::string(paths.bytes().data(), paths.bytes().size()));
  return main2;
}

TEST(PostingConcurrency, TwoNodesStartingTogetherPostOnceAndKeepBothReports) {
  const double run_seconds = SecondsOfARun(kHostArgs, "");
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<double> stagger(0.0, run_seconds);
  for (int trial = 0; trial < kTogetherTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Host host(kHostArgs);
    const fs::path main2 = SecondMainDirectory(host);
    const PostingState before = PostingStateOf(host);
    // Node 2 starts up to one run's length later, so its posting meets node 1's
    // posting or its end-of-run append.
    const std::string script = "\"$0\" 1 NETWORKID=2 & one=$!; sleep " +
                               std::to_string(trial % 4 == 0 ? 0.0 : stagger(random)) +
                               "; cd ../BBS2 && \"$0\" 2 NETWORKID=1 /ECHOTAG; two=$?; "
                               "wait $one && exit $two";
    const RunResult runs = host.RunProgram({"sh", "-c", script, PEXOR_BINARY});
    ASSERT_EQ(runs.exit_status, 0) << runs.err;

    const PostingState after = PostingStateOf(host);
    ASSERT_EQ(after.spool.compare(0, before.spool.size(), before.spool), 0);
    const SpoolImage added = ReadSpool(std::string_view(after.spool).substr(before.spool.size()));
    EXPECT_TRUE(added.whole);
    EXPECT_EQ(added.entries.size(), 1u);
    EXPECT_EQ(EntriesWithText(added, *before.pending), 1);
    const std::string one = ReadBytes(host.main_dir() / "pexor.txt");
    const std::string two = ReadBytes(main2 / "pexor.txt");
    ASSERT_NE(one, two);
    EXPECT_TRUE(after.pending == one + two || after.pending == two + one)
        << "pending: " << (after.pending ? after.pending->size() : 0) << " bytes";
  }
}

}  // namespace
}  // namespace pexor::testing
