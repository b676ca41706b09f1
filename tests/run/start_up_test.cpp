// Runs of the real binary through start-up: the fatal paths, the network number, the
// network table, and the run-marker log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

// Compared with the whole error output, so the leading blanks and the line end are part of the
// expectation.
const std::string kNoNetworkId = "    *** Fatal Error - NETWORKID= statement missing ***\n";
const std::string kNotMainDir =
    "    *** Fatal Error - Not being run from main KEST directory ***\n";

std::string LastLine(const std::string& text) {
  std::string body = text;
  // The log's closing line end goes first; otherwise the text after the last '\n' would be empty.
  // Text without a line end is returned whole.
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
    body.pop_back();
  const std::size_t start = body.rfind('\n');
  return start == std::string::npos ? body : body.substr(start + 1);
}

// The pieces between the line ends, the last one included: the bytes come back whole.
std::vector<std::string> SplitAtCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // Text ending in CR LF yields a final empty piece, so a log that lost its last line end compares
  // unequal to the expected one.
  lines.push_back(text.substr(start));
  return lines;
}

TEST(StartUpRun, FatalPathsShowTheirMessageRemoveTheMarkerAndExit1) {
  // One host serves all the runs; each group uses its own node number, so a marker left by one
  // could not be mistaken for another's.
  Host host({"--areas", "2"});
  const RunResult no_key = host.Run({"3", "/FLOW"});
  EXPECT_EQ(no_key.exit_status, 1);
  EXPECT_EQ(no_key.err, kNoNetworkId);
  EXPECT_FALSE(fs::exists(host.main_dir() / "PEXOR3.LOG"));
  EXPECT_FALSE(fs::exists(host.main_dir() / "pexor.txt"));

  // Outside the main directory; without the key too, only the first message shows.
  RunOptions elsewhere;
  elsewhere.cwd = host.data_dir();
  // The missing key is checked before the directory, so that message wins when both are wrong.
  const RunResult both = host.Run({"4"}, elsewhere);
  EXPECT_EQ(both.exit_status, 1);
  EXPECT_EQ(both.err, kNoNetworkId);
  const RunResult not_main = host.Run({"4", "NETWORKID=1"}, elsewhere);
  EXPECT_EQ(not_main.exit_status, 1);
  EXPECT_EQ(not_main.err, kNotMainDir);
  // The run was started in the data directory, so that is where its marker is looked for.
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
  // The key is matched in any case and even inside a longer word, and the first one counts. Halves
  // round to the even number: 2.5 gives 2 and 3.5 gives 4. Blanks between digits are skipped, so
  // "1 2" reads as 12 up to the slash. Text without digits gives 0, and 99999 is held at 32767.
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
    // Splits at blanks into separate arguments, as a shell would. At the last word end equals the
    // size, so start moves past it and the loop stops.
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
      // The dot in the prefix keeps networks.lst out of the list.
      if (name.rfind("net.", 0) == 0)
        nets.push_back(name);
    }
    // The created name was added last, but net.12 belongs between net.1 and net.2.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(nets, expected) << c.key_and_value;
    if (c.created) {
      EXPECT_EQ(ReadBytes(host.data_dir() / c.created), "");
    }
  }
}

TEST(StartUpRun, MissingNetworkListStopsWithTheOpenAsTheMarkersLastLine) {
  // The node number is read from the first argument with the same rounding to even. 256 is the
  // highest accepted; 257, or a word that is not a number, gives node 0.
  struct Case {
    const char* node;
    const char* marker;
  } cases[] = {{"3", "PEXOR3.LOG"},   {"256", "PEXOR256.LOG"}, {"257", "PEXOR0.LOG"},
               {"2.5", "PEXOR2.LOG"}, {"3.5", "PEXOR4.LOG"},   {"NETWORKID=1", "PEXOR0.LOG"}};
  for (const auto& c : cases) {
    Host host({"--areas", "1"});
    fs::remove(host.data_dir() / "networks.lst");
    std::vector<std::string> args = {c.node};
    // When the key itself stands first it serves as the network number too, and is not passed
    // twice.
    if (std::string(c.node) != "NETWORKID=1")
      args.push_back("NETWORKID=1");
    const RunResult run = host.Run(args);
    EXPECT_EQ(run.exit_status, 2) << c.node;
    EXPECT_NE(run.err.find("networks.lst"), std::string::npos) << run.err;
    ASSERT_TRUE(fs::exists(host.main_dir() / c.marker)) << c.node;
    const std::string log = ReadBytes(host.main_dir() / c.marker);
    // Each open is logged before it is tried, which is why the one that failed is the last line.
    EXPECT_EQ(LastLine(log), "C:\\BBS\\DATA\\networks.lst,INPUT,READ,1,0") << log;
    // The + 2 keeps the line end, so the first entry is checked together with its terminator.
    EXPECT_EQ(log.substr(0, log.find("\r\n") + 2), "main.cfg,RANDOM,READ,1,362\r\n");
  }
}

// The pending report a link to /dev/full: the run fails at its last open, so its whole
// trace stays.
TEST(StartUpRun, RunFailingAtItsLastStepLeavesTheTraceOfEveryOpen) {
  // These opens do not depend on the option. The order matters: the list is compared line by line,
  // so moving an open or adding one in the program means changing it here.
  const std::string start_up =
      "main.cfg,RANDOM,READ,1,362\r\n"
      "syspaths.cfg,RANDOM,READ,1,360\r\n"
      "C:\\BBS\\DATA\\net.2,BINARY,READ,1,0\r\n"
      "C:\\BBS\\DATA\\networks.lst,INPUT,READ,1,0\r\n"
      "C:\\BBS\\DATA\\networks.lst,INPUT,READ,1,0\r\n"
      "C:\\BBS\\DATA\\net.1,INPUT,,2,0\r\n"
      "C:\\BBS\\DATA\\net.2,INPUT,,2,0\r\n"
      "C:\\BBS\\pexor.txt,OUTPUT,WRITE,3,0\r\n"
      "C:\\BBS\\WORK\\pexor.sor,OUTPUT,WRITE,4,0\r\n"
      "database.cfg,RANDOM,READ,1,131\r\n";
  // The report is reopened to append the sorted lines, then read back to be copied into the
  // pending report.
  const std::string finish =
      "C:\\BBS\\pexor.txt,APPEND,WRITE,3,0\r\n"
      "C:\\BBS\\pexor.txt,BINARY,,1,0\r\n"
      "C:\\BBS\\DATA\\PEXOR.REP,BINARY,,2,0\r\n";
  // With /FLOW no network file is opened. With /ECHOTAG each area's .NET file comes first and
  // decides whether its base is opened at all.
  struct Case {
    const char* option;
    std::string area_loop;
  } cases[] = {
      {"/FLOW",
       "C:\\BBS\\MSGS\\CHAT1.DAT,RANDOM,READ,2,582\r\n"
       "C:\\BBS\\MSGS\\SYSP2.DAT,RANDOM,READ,2,582\r\n"
       "C:\\BBS\\MSGS\\GAME3.DAT,RANDOM,READ,2,582\r\n"},
      // The second area is not carried by network 2: its base is not opened.
      {"/ECHOTAG",
       "C:\\BBS\\MSGS\\CHAT1.NET,INPUT,READ,5,0\r\n"
       "C:\\BBS\\MSGS\\CHAT1.DAT,RANDOM,READ,2,582\r\n"
       "C:\\BBS\\MSGS\\SYSP2.NET,INPUT,READ,5,0\r\n"
       "C:\\BBS\\MSGS\\GAME3.NET,INPUT,READ,5,0\r\n"
       "C:\\BBS\\MSGS\\GAME3.DAT,RANDOM,READ,2,582\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Host host({"--areas", "3", "--networks", "2"});
    // Lists network 1 alone, so the run for network 2 must pass this area over.
    WriteBytes(host.message_dir() / "SYSP2.NET", "1=OMB.SYSOPS Sysop Corner\r\n");
    // Opening /dev/full succeeds and writing to it fails, so the open still reaches the log before
    // the run stops.
    fs::create_symlink("/dev/full", host.data_dir() / "PEXOR.REP");
    const RunResult run = host.Run({"1", "NETWORKID=2", c.option});
    EXPECT_EQ(run.exit_status, 2) << run.err;
    EXPECT_EQ(
        run.err,
        "*** Error - unable to write C:\\BBS\\DATA\\PEXOR.REP: No space left on device ***\n");
    const std::string expected = start_up + c.area_loop + finish;
    const std::string log = ReadBytes(host.main_dir() / "PEXOR1.LOG");
    EXPECT_EQ(SplitAtCrLf(log), SplitAtCrLf(expected));
  }
}

TEST(StartUpRun, CleanRunRemovesItsOwnMarkerOnly) {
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
  // The report directory is the first 40 bytes of the record, padded with blanks. Replacing
  // exactly 40 keeps the fields behind it in place.
  syspaths.replace(0, 40, report_dir + std::string(40 - report_dir.size(), ' '));
  WriteBytes(host.main_dir() / "syspaths.cfg", syspaths);
  const RunResult run = host.Run({"3", "NETWORKID=1"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // The marker must be gone from both places: the directory the run started in and the one that
  // receives the report.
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
  // Opening the absent file creates it with no content, and the run carries on to a normal exit.
  EXPECT_EQ(ReadBytes(host.main_dir() / "main.cfg"), "");
}

}  // namespace
}  // namespace pexor::testing
