// What the binary prints when its standard output is not a terminal: every line it
// writes with a line end on standard output, the fatal and error lines on standard
// error, compared whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

// The title block at the frozen 12:00:00 on 15 June 2024, as plain lines.
std::string TitleBlock(const std::string& title_text) {
  return title_text + std::string(68 - title_text.size(), ' ') + "15 Jun 2024\n" +
         std::string(title_text.size(), '=') + std::string(68 - title_text.size(), ' ') +
         "12:00:00 pm\n\n\n";
}

const std::string kTitle = TitleBlock("PEXOR Message Flow 7.00.01");
const std::string kLoading = "Loading Network Configuration\n";
const std::string kHeading =
    "Message or File Area                Posts  Max Age  Min Age    Average    Flow\n";

enum class Change { kNone, kNoAreaList, kNoNetworkList };

TEST(PlainOutput, WholeStandardOutputAndErrorOfARun) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Change change;
    int exit_status;
    std::string out;
    std::string err;
  } cases[] = {
      {"report",
       {"1", "NETWORKID=2"},
       Change::kNone,
       0,
       // Area lines in area-list order as they are scanned; the closing empty line.
       kTitle + kLoading + kTitle + kHeading +
           "General Chat                            2        2        0        1.0     2.0\n"
           "Sysop Corner                            1        5        5        5.0     0.2\n"
           "Games and Doors                         3        4        1        2.0     1.5\n\n",
       ""},
      {"echo tags",
       {"1", "/echotag", "NETWORKID=2"},
       Change::kNone,
       0,
       // The plain title first, then the network's; Sysop Corner is not carried.
       kTitle + kLoading + TitleBlock("PEXOR Lattice Rela Message Flow 7.00.01") + kHeading +
           "LAT.CHAT                                2        2        0        1.0     2.0\n"
           "LAT.GAMES                               3        4        1        2.0     1.5\n\n",
       ""},
      {"no network number",
       {"1", "/FLOW"},
       Change::kNone,
       1,
       kTitle,
       "    *** Fatal Error - NETWORKID= statement missing ***\n"},
      {"no area list",
       {"1", "NETWORKID=2"},
       Change::kNoAreaList,
       1,
       kTitle + kLoading + kTitle,
       "*** Fatal Error - Unable to locate DATABASE.CFG ***\n"},
      {"no network list",
       {"1", "NETWORKID=2"},
       Change::kNoNetworkList,
       2,
       kTitle + kLoading,
       "*** Error - unable to open C:\\BBS\\DATA\\networks.lst: No such file or directory ***\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host host({"--areas", "3", "--networks", "2", "--ages", "1=0,2", "--ages", "2=5", "--ages",
               "3=1,1,4"});
    WriteBytes(host.message_dir() / "SYSP2.NET", "1=OMB.SYSOPS Sysop Corner\r\n");
    if (c.change == Change::kNoAreaList)
      fs::remove(host.main_dir() / "database.cfg");
    if (c.change == Change::kNoNetworkList)
      fs::remove(host.data_dir() / "networks.lst");
    const RunResult run = host.Run(c.args);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
}  // namespace pexor::testing
