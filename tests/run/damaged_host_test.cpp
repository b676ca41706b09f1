// Runs, as an unprivileged user, on hosts with one damaged part: an input file full of
// random bytes of a random length, cut short, or a directory in its place, or a file
// where a directory belongs. Every run ends by itself with a complete report (exit 0),
// a fatal condition (1) or a refused file operation (2), each with its line; never a
// crash or a hang, and the spool holds only whole entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/child_process.hpp"
#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

using ::testing::HasSubstr;

constexpr unsigned kSeed = 1994;
constexpr int kRounds = 2;  // random bytes and cuts are drawn afresh each round
// Every other run in echo-tag mode, which reads the areas' network files.
const std::vector<std::string> kEchoTagArgs = {"1", "NETWORKID=2", "/ECHOTAG"};
const std::vector<std::string> kHostArgs = {"--areas",          "3",          "--networks", "2",
                                            "--pending-report", "2024-06-14", "--spool",    "1500",
                                            "--users",          "2"};
const char* const kInputs[] = {"syspaths.cfg",      "main.cfg",          "database.cfg",
                               "DATA/networks.lst", "DATA/net.1",        "DATA/net.2",
                               "DATA/PEXOR.REP",    "DATA/USERFILE.DAT", "DATA/LOCAL.NET",
                               "MSGS/CHAT1.DAT",    "MSGS/CHAT1.NET"};
const char* const kDirectories[] = {"DATA", "MSGS", "WORK"};

enum class Damage { kRandomBytes, kCut, kDirectoryInstead, kFileInstead };

std::string RandomBytes(std::mt19937& random, std::size_t length) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(length, '\0');
  for (char& c : bytes)
    c = static_cast<char>(byte(random));
  return bytes;
}

// Damages the entry and says how.
std::string Apply(Damage damage, const fs::path& entry, std::mt19937& random) {
  switch (damage) {
    case Damage::kRandomBytes: {
      const std::size_t size = fs::file_size(entry);
      const std::size_t length =
          std::uniform_int_distribution<std::size_t>(0, 2 * size + 16)(random);
      WriteBytes(entry, RandomBytes(random, length));
      return std::to_string(length) + " random bytes";
    }
    case Damage::kCut: {
      const std::string bytes = ReadBytes(entry);
      const std::size_t length =
          bytes.empty() ? 0
                        : std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
      WriteBytes(entry, bytes.substr(0, length));
      return "cut to " + std::to_string(length) + " bytes";
    }
    case Damage::kDirectoryInstead:
      fs::remove(entry);
      fs::create_directory(entry);
      return "a directory";
    case Damage::kFileInstead:
      fs::remove_all(entry);
      WriteBytes(entry, RandomBytes(random, 100));
      return "a file";
  }
  return "";
}

void ExpectReportOrClearError(const RunResult& run, const Host& host) {
  EXPECT_TRUE(NoCrashReport(run));
  switch (run.exit_status) {
    case 0: {
      const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
      EXPECT_THAT(report, HasSubstr("Message or File Area"));
      EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");
      break;
    }
    case 1:
      EXPECT_THAT(run.err, HasSubstr("*** Fatal Error - "));
      break;
    case 2:
      EXPECT_THAT(run.err, HasSubstr("*** Error - unable to "));
      break;
    default:
      ADD_FAILURE() << "exit status " << run.exit_status << ": " << run.err;
  }
}

TEST(DamagedHost, EveryRunEndsWithAReportOrAClearError) {
  struct Trial {
    std::string entry;  // relative to the main directory
    Damage damage;
  };
  std::vector<Trial> trials;
  for (int round = 0; round < kRounds; ++round) {
    for (const char* input : kInputs) {
      trials.push_back({input, Damage::kRandomBytes});
      trials.push_back({input, Damage::kCut});
      if (round == 0)
        trials.push_back({input, Damage::kDirectoryInstead});
    }
    if (round == 0) {
      for (const char* dir : kDirectories)
        trials.push_back({dir, Damage::kFileInstead});
    }
  }

  std::mt19937 random(kSeed);
  std::map<int, int> ends;
  // Root reads and writes anything, so root runs it as another user.
  RunOptions options;
  options.as_nobody = RunningAsRoot();
  options.timeout_seconds = 30;
  for (std::size_t i = 0; i < trials.size(); ++i) {
    const Trial& trial = trials[i];
    Host host(kHostArgs);
    OpenToEveryone(host.drive());
    const std::string how = Apply(trial.damage, host.main_dir() / trial.entry, random);
    SCOPED_TRACE(trial.entry + ": " + how);
    OpenToEveryone(host.drive());
    const PostingState before = PostingStateOf(host);

    const RunResult run = host.Run(i % 2 == 0 ? kArgs : kEchoTagArgs, options);
    ExpectReportOrClearError(run, host);
    ++ends[run.exit_status];
    if (trial.entry != "DATA/LOCAL.NET") {
      const PostingState after = PostingStateOf(host);
      ASSERT_EQ(after.spool.compare(0, before.spool.size(), before.spool), 0);
      EXPECT_TRUE(ReadSpool(std::string_view(after.spool).substr(before.spool.size())).whole);
    }
  }
  const std::string summary = std::to_string(trials.size()) +
                              " damaged hosts: " + std::to_string(ends[0]) + " reports, " +
                              std::to_string(ends[1]) + " fatal conditions, " +
                              std::to_string(ends[2]) + " refused file operations";
  RecordProperty("summary", summary);
  std::printf("%s\n", summary.c_str());
}

}  // namespace
}  // namespace pexor::testing
