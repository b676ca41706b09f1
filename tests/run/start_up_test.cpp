// Runs of the real binary through start-up: the fatal paths, the network number, the
// network table, and the run-marker log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

const std::string kNoNetworkId = "    *** Fatal Error - NETWORKID= statement missing ***\n";
const std::string kNotMainDir =
    "    *** Fatal Error - Not being run from main KEST directory ***\n";

std::string LastLine(const std::string& text) {
  std::string body = text;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
    body.pop_back();
  const std::size_t start = body.rfind('\n');
  return start == std::string::npos ? body : body.substr(start + 1);
}

TEST(StartUpRun, FatalPathsShowTheirMessageRemoveTheMarkerAndExit1) {
  Host host({"--areas", "2"});
  const RunResult no_key = host.Run({"3", "/FLOW"});
  EXPECT_EQ(no_key.exit_status, 1);
  EXPECT_EQ(no_key.err, kNoNetworkId);
  EXPECT_FALSE(fs::exists(host.main_dir() / "PEXOR3.LOG"));
  EXPECT_FALSE(fs::exists(host.main_dir() / "pexor.txt"));

  // Outside the main directory; without the key too, only the first message shows.
  RunOptions elsewhere;
  elsewhere.cwd = host.data_dir();
  const RunResult both = host.Run({"4"}, elsewhere);
  EXPECT_EQ(both.exit_status, 1);
  EXPECT_EQ(both.err, kNoNetworkId);
  const RunResult not_main = host.Run({"4", "NETWORKID=1"}, elsewhere);
  EXPECT_EQ(not_main.exit_status, 1);
  EXPECT_EQ(not_main.err, kNotMainDir);
  EXPECT_FALSE(fs::exists(host.data_dir() / "PEXOR4.LOG"));
  EXPECT_EQ(ListDirectory(host.work_dir()), std::vector<std::string>{});

  // An empty syspaths.cfg counts as absent and is removed by the test.
  WriteBytes(host.main_dir() / "syspaths.cfg", "");
  const RunResult empty = host.Run({"5", "NETWORKID=1"});
  EXPECT_EQ(empty.exit_status, 1);
  EXPECT_EQ(empty.err, kNotMainDir);
  EXPECT_FALSE(fs::exists(host.main_dir() / "syspaths.cfg"));
  EXPECT_FALSE(fs::exists(host.main_dir() / "PEXOR5.LOG"));
}

// A network number without a file of its own leaves an empty net.N behind: that shows
// which number the command line gave.
TEST(StartUpRun, NetworkNumberForms) {
  struct Case {
    const char* key_and_value;
    const char* created;
  } cases[] = {
      {"networkid=3", "net.3"},
      {"NetworkId=2.5", nullptr},  // 2: has its file
      {"NETWORKID=3.5", "net.4"},
      {"XNETWORKID=5", "net.5"},
      {"NETWORKID=6 NETWORKID=9", "net.6"},
      {"NETWORKID=1 2 /FLOW", "net.12"},
      {"NETWORKID=ABC", "net.0"},
      {"NETWORKID=99999", "net.32767"},
  };
  for (const auto& c : cases) {
    Host host({"--areas", "1", "--networks", "2"});
    std::vector<std::string> args = {"1"};
    std::string words = c.key_and_value;
    for (std::size_t start = 0; start <= words.size();) {
      const std::size_t end = std::min(words.find(' ', start), words.size());
      args.push_back(words.substr(start, end - start));
      start = end + 1;
    }
    const RunResult run = host.Run(args);
    EXPECT_EQ(run.exit_status, 0) << c.key_and_value << ": " << run.err;
    std::vector<std::string> expected = {"net.1", "net.2"};
    if (c.created)
      expected.push_back(c.created);
    std::vector<std::string> nets;
    for (const std::string& name : ListDirectory(host.data_dir())) {
      if (name.rfind("net.", 0) == 0)
        nets.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(nets, expected) << c.key_and_value;
    if (c.created) {
      EXPECT_EQ(ReadBytes(host.data_dir() / c.created), "");
    }
  }
}

TEST(StartUpRun, MissingNetworkListStopsWithTheOpenAsTheMarkersLastLine) {
  struct Case {
    const char* node;
    const char* marker;
  } cases[] = {{"3", "PEXOR3.LOG"},   {"256", "PEXOR256.LOG"}, {"257", "PEXOR0.LOG"},
               {"2.5", "PEXOR2.LOG"}, {"3.5", "PEXOR4.LOG"},   {"NETWORKID=1", "PEXOR0.LOG"}};
  for (const auto& c : cases) {
    Host host({"--areas", "1"});
    fs::remove(host.data_dir() / "networks.lst");
    std::vector<std::string> args = {c.node};
    if (std::string(c.node) != "NETWORKID=1")
      args.push_back("NETWORKID=1");
    const RunResult run = host.Run(args);
    EXPECT_EQ(run.exit_status, 2) << c.node;
    EXPECT_NE(run.err.find("networks.lst"), std::string::npos) << run.err;
    ASSERT_TRUE(fs::exists(host.main_dir() / c.marker)) << c.node;
    const std::string log = ReadBytes(host.main_dir() / c.marker);
    EXPECT_EQ(LastLine(log), "C:\\BBS\\DATA\\networks.lst,INPUT,READ,1,0") << log;
    EXPECT_EQ(log.substr(0, log.find("\r\n") + 2), "main.cfg,RANDOM,READ,1,362\r\n");
  }
}

TEST(StartUpRun, CleanRunTracesItsOpensAndRemovesTheMarker) {
  Host host({"--areas", "2", "--networks", "2"});
  // A second node that is still running keeps its own marker.
  WriteBytes(host.main_dir() / "PEXOR9.LOG", "left by node 9\r\n");
  const RunResult run = host.Run({"7", "NETWORKID=2"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_FALSE(fs::exists(host.main_dir() / "PEXOR7.LOG"));
  EXPECT_EQ(ReadBytes(host.main_dir() / "PEXOR9.LOG"), "left by node 9\r\n");
  EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(StartUpRun, MarkerIsRemovedEvenWhenTheReportDirectoryIsElsewhere) {
  Host host({"--areas", "1"});
  fs::create_directory(host.main_dir() / "REPORTS");
  std::string syspaths = ReadBytes(host.main_dir() / "syspaths.cfg");
  const std::string report_dir = "C:\\BBS\\REPORTS";
  syspaths.replace(0, 40, report_dir + std::string(40 - report_dir.size(), ' '));
  WriteBytes(host.main_dir() / "syspaths.cfg", syspaths);
  const RunResult run = host.Run({"3", "NETWORKID=1"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_FALSE(fs::exists(host.main_dir() / "PEXOR3.LOG"));
  EXPECT_FALSE(fs::exists(host.main_dir() / "REPORTS" / "PEXOR3.LOG"));
  EXPECT_TRUE(fs::exists(host.main_dir() / "REPORTS" / "pexor.txt"));
  EXPECT_FALSE(fs::exists(host.main_dir() / "pexor.txt"));
}

TEST(StartUpRun, AbsentMainConfigIsCreatedEmpty) {
  Host host({"--areas", "1"});
  fs::remove(host.main_dir() / "main.cfg");
  const RunResult run = host.Run({"3", "NETWORKID=1"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadBytes(host.main_dir() / "main.cfg"), "");
}

}  // namespace
}  // namespace pexor::testing
