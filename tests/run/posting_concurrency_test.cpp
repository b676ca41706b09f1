// The posting beside other writers: another program appending whole entries to the
// spool while a 4 MiB report goes in, a node starting while another writes its report,
// and two nodes starting together on a new day.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "host/system_paths.hpp"
#include "platform/file_identity.hpp"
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
constexpr int kTogetherTrials = 40;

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
  int torn = 0;
  int overlapped = 0;  // trials with entries of the other writer before and after ours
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
    std::vector<std::string> theirs;
    std::size_t theirs_before_ours = 0;
    for (const SpoolEntry& entry : added.entries) {
      if (entry.text == pending)
        theirs_before_ours = theirs.size();
      else
        theirs.push_back(entry.text);
    }
    const bool whole = added.whole && EntriesWithText(added, pending) == 1 && theirs == written;
    torn += whole ? 0 : 1;
    overlapped += whole && theirs_before_ours > 0 && theirs_before_ours < theirs.size() ? 1 : 0;
  }
  const std::string summary = std::to_string(kWriterTrials) + " trials: " + std::to_string(torn) +
                              " with the spool torn or an entry missing or doubled, " +
                              std::to_string(overlapped) +
                              " with the other writer's entries before and after the report";
  RecordProperty("summary", summary);
  std::printf("%s\n", summary.c_str());
  EXPECT_EQ(torn, 0) << summary;
  // The two really ran together.
  EXPECT_GT(overlapped, 0) << summary;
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

// Whether some process waits for a lock on the file (Linux lists waiters in /proc/locks
// as "->" lines naming the inode), polled until one does or `ended` is set.
bool SomeoneWaitsForLockOn(const fs::path& file, const std::atomic<bool>& ended) {
  std::string inode = ":";
  inode.append(std::to_string(FileIdentityOf(file.string()).value().inode)).append(" ");
  while (!ended) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      if (line.find("->") != std::string::npos && line.find(inode) != std::string::npos)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// A node ending its run has just created PEXOR.REP and holds its lock to write its
// report into it: a node starting now waits, rather than removing the file as empty
// (which would lose that report), and then posts it.
TEST(PostingConcurrency, AReportJustCreatedByAnotherNodeIsWaitedForNotRemovedAsEmpty) {
  Host host(kHostArgs);
  const fs::path report = host.data_dir() / "PEXOR.REP";
  const PostingState before = PostingStateOf(host);
  fs::remove(report);
  HostFile other =
      HostFile::Open(report.string(), {FileAccess::kReadWrite, true, false, true}, "PEXOR.REP");
  ASSERT_TRUE(other.LockExclusive());

  std::atomic<bool> ended = false;
  RunResult run;
  std::thread node([&] {
    run = host.Run(kArgs);
    ended = true;
  });
  const bool waited = SomeoneWaitsForLockOn(report, ended);
  other.Write(*before.pending);
  other.Close();
  node.join();
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(waited) << "the run ended without waiting for the report being written";

  const PostingState after = PostingStateOf(host);
  ASSERT_EQ(after.spool.compare(0, before.spool.size(), before.spool), 0);
  const SpoolImage added = ReadSpool(std::string_view(after.spool).substr(before.spool.size()));
  EXPECT_TRUE(added.whole);
  EXPECT_EQ(added.entries.size(), 1u);
  EXPECT_EQ(EntriesWithText(added, *before.pending), 1);
  EXPECT_EQ(after.pending, ReadBytes(host.main_dir() / "pexor.txt"));
}

// A text in terms of the reports it may be made of, e.g. "pending+one", or its length
// and how far it agrees with each when it is none of them.
std::string Spelt(std::string_view text,
                  const std::vector<std::pair<std::string, std::string>>& parts) {
  std::vector<std::string> pieces;
  while (!text.empty()) {
    const auto part = std::find_if(parts.begin(), parts.end(), [&text](const auto& named) {
      return !named.second.empty() && text.starts_with(named.second);
    });
    if (part != parts.end()) {
      pieces.push_back(part->first);
      text.remove_prefix(part->second.size());
      continue;
    }
    std::string rest = "?";
    rest.append(std::to_string(text.size())).append(" bytes");
    for (const auto& [name, bytes] : parts) {
      const auto agree = std::mismatch(text.begin(), text.end(), bytes.begin(), bytes.end());
      rest.append(" (").append(std::to_string(agree.first - text.begin()));
      rest.append(" agree with ").append(name).append(")");
    }
    pieces.push_back(rest);
    break;
  }
  std::string spelt;
  for (const std::string& piece : pieces)
    spelt.append(spelt.empty() ? "" : "+").append(piece);
  return spelt.empty() ? "empty" : spelt;
}

// Two nodes on a new day, and a node still on the day before (its run reaches its
// end-of-run append) while another, already on the new day, posts that day's report.
TEST(PostingConcurrency, TwoNodesAtOncePostOnceAndKeepBothReports) {
  const double run_seconds = SecondsOfARun(kHostArgs, "");
  const std::string large = PendingReportOfSize(std::size_t{4} << 20);
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<double> stagger(0.0, run_seconds);
  int doubled = 0;
  int lost = 0;
  for (int trial = 0; trial < kTogetherTrials; ++trial) {
    const bool day_before = trial % 2 == 1;
    SCOPED_TRACE("trial " + std::to_string(trial));
    Host host(kHostArgs);
    // A large report keeps the posting going while the other node runs.
    if (trial % 4 >= 2)
      WriteBytes(host.data_dir() / "PEXOR.REP", large);
    const fs::path main2 = SecondMainDirectory(host);
    const PostingState before = PostingStateOf(host);
    // Node 2 starts up to one run's length later: its posting meets node 1's posting
    // or node 1's end-of-run append.
    const double stagger_seconds = trial % 8 < 2 ? 0.0 : stagger(random);
    const std::string script =
        std::string("faketime -f '") +
        (day_before ? "2024-06-14 23:59:59" : "2024-06-15 00:00:01") +
        "' \"$0\" 1 NETWORKID=2 & one=$!; sleep " + std::to_string(stagger_seconds) +
        "; cd ../BBS2 && faketime -f '2024-06-15 00:00:02' \"$0\" 2 NETWORKID=1 /ECHOTAG; "
        "two=$?; wait $one && exit $two";
    RunOptions options;
    options.clock = std::nullopt;
    const RunResult runs = host.RunProgram({"sh", "-c", script, PEXOR_BINARY}, options);
    ASSERT_EQ(runs.exit_status, 0) << runs.err;

    const PostingState after = PostingStateOf(host);
    ASSERT_EQ(after.spool.compare(0, before.spool.size(), before.spool), 0);
    const SpoolImage added = ReadSpool(std::string_view(after.spool).substr(before.spool.size()));
    const std::string one = ReadBytes(host.main_dir() / "pexor.txt");
    const std::string two = ReadBytes(main2 / "pexor.txt");
    ASSERT_NE(one, two);
    const std::string& pending = *before.pending;
    doubled += EntriesWithText(added, pending) + EntriesWithText(added, pending + one) > 1 ? 1 : 0;
    // Every report once: posted, or pending for the next day. Node 1 on the day before
    // may append its report before node 2 posts, or start only after node 2 has ended
    // and then post node 2's report, dated a later day.
    const auto posted = [&added](const std::vector<std::string>& texts) {
      if (!added.whole || added.entries.size() != texts.size())
        return false;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        if (added.entries[i].text != texts[i])
          return false;
      }
      return true;
    };
    const bool kept =
        (posted({pending}) && (after.pending == one + two || after.pending == two + one)) ||
        (day_before && posted({pending + one}) && after.pending == two) ||
        (day_before && posted({pending, two}) && after.pending == one);
    lost += kept ? 0 : 1;
    if (!kept) {
      const std::vector<std::pair<std::string, std::string>> parts = {
          {"pending", pending}, {"one", one}, {"two", two}};
      std::string entries;
      for (const SpoolEntry& entry : added.entries) {
        entries += "\n  entry of " + std::to_string(entry.text.size()) +
                   " bytes: " + Spelt(entry.text, parts);
      }
      ADD_FAILURE() << "trial " << trial
                    << (day_before ? ", node 1 on the day before" : ", both on the new day")
                    << ", stagger " << stagger_seconds << " s of a " << run_seconds
                    << " s run; sizes pending " << pending.size() << ", one " << one.size()
                    << ", two " << two.size() << "; spool " << (added.whole ? "whole" : "torn")
                    << ", " << added.entries.size() << " entries added:" << entries
                    << "\n  PEXOR.REP after: "
                    << (after.pending ? Spelt(*after.pending, parts) : std::string("absent"));
    }
  }
  const std::string summary = std::to_string(kTogetherTrials) +
                              " trials: " + std::to_string(doubled) + " posted twice, " +
                              std::to_string(lost) + " with a report lost, doubled or torn";
  RecordProperty("summary", summary);
  std::printf("%s\n", summary.c_str());
  EXPECT_EQ(doubled, 0) << summary;
  EXPECT_EQ(lost, 0) << summary;
}

}  // namespace
}  // namespace pexor::testing
