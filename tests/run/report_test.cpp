// Runs of the real binary that check the report, the pending daily report and the files
// left behind, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/area_record.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

// The title block of a run frozen at 12:00:00 on 15 June 2024.
std::string TitleBlockFor(const std::string& title_text) {
  // Both lines are padded to column 68 before the date and the time, so the block is 166 bytes
  // long whatever the title, and TitlesOf can skip it by the size of the plain one. A title may
  // have at most 68 characters: beyond that the unsigned subtraction wraps and append throws.
  return std::string(title_text)
      .append(68 - title_text.size(), ' ')
      .append("15 Jun 2024\r\n")
      .append(title_text.size(), '=')
      .append(68 - title_text.size(), ' ')
      .append("12:00:00 pm\r\n\r\n\r\n");
}

// Expected without /ECHOTAG, and also with it for a network that has no name.
const std::string kTitleBlock = TitleBlockFor("PEXOR Message Flow 7.00.01");
// 78 columns and the line end: the same 80 bytes as a line whose figures all fit their fields.
const std::string kHeading =
    "Message or File Area                Posts  Max Age  Min Age    Average    Flow\r\n";

// The figures bring their own spacing: 9 columns each for posts, maximum and minimum age, 11 for
// the average and 8 for the flow, which puts the flow at column 71. A title over 32 characters
// would wrap the padding count, so longer tags must be cut by the caller.
std::string Line(const std::string& title, const std::string& figures) {
  return title + std::string(32 - title.size(), ' ') + figures + "\r\n";
}

// Area 2 with ages 0 and 2 becomes "2=0,2". An empty list gives "6=", which stands for an area
// without messages.
std::string Ages(int area, const std::vector<int>& ages) {
  std::string text = std::to_string(area) + "=";
  for (std::size_t i = 0; i < ages.size(); ++i) {
    if (i > 0)
      text += ',';
    text += std::to_string(ages[i]);
  }
  return text;
}

// Entry i describes area i + 1, since areas are counted from 1. Areas past the end of the list get
// no --ages option and keep whatever the fixture gives them.
std::vector<std::string> WithAges(int areas, const std::vector<std::vector<int>>& ages) {
  std::vector<std::string> args = {"--areas", std::to_string(areas), "--networks", "1"};
  for (std::size_t i = 0; i < ages.size(); ++i) {
    args.push_back("--ages");
    args.push_back(Ages(static_cast<int>(i + 1), ages[i]));
  }
  return args;
}

// The area titles of the report's lines, in their order.
std::vector<std::string> TitlesOf(const std::string& report) {
  std::vector<std::string> titles;
  // The offset also holds for reports titled with a network name, because the title block does not
  // change length with its title.
  std::size_t start = kTitleBlock.size() + kHeading.size();
  for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    // The blank line that closes the report ends the list; a report without areas has it right
    // after the heading and gives no titles.
    if (end == start)
      break;
    std::string title = report.substr(start, 32);
    // For a title of 32 blanks the search returns npos, and npos + 1 is 0, so the whole string is
    // erased and an empty tag comes back as "".
    title.erase(title.find_last_not_of(' ') + 1);
    titles.push_back(title);
  }
  return titles;
}

// The flow is the number of posts divided by the average age, or 0.0 when that average is 0.
// Amateur Radio has ages 2, 4 and 6: average 4.0, flow 3 / 4 = 0.75, printed as 0.8.
TEST(ReportRun, WorkedExamplesByteForByte) {
  std::vector<int> yesterday(100, 1);
  // Programming's ages straddle a limit: 1500 is kept, while 1501 counts as 0 but still as a post.
  // Hence a maximum of 1500, a minimum of 0 and an average of 1500 / 2 = 750.0.
  Host host(WithAges(7, {{0}, {0, 2}, yesterday, {1500, 1501}, {2, 4, 6}, {}, {5}}));
  // Three records and 100 bytes; and an area whose base is missing.
  std::string base = ReadBytes(host.message_dir() / "HAM5.DAT");
  // The 100 bytes are less than one 582-byte record, so the area must still show 3 posts.
  WriteBytes(host.message_dir() / "HAM5.DAT", base + std::string(100, 'x'));
  fs::remove(host.message_dir() / "COOK7.DAT");

  const RunResult run = host.Run({"1", "NETWORKID=1"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  // With no option the lines are ordered by title. Areas 6 and 7 have no messages and therefore no
  // line.
  const std::string expected =
      kTitleBlock + kHeading +
      Line("Amateur Radio", "        3        6        2        4.0     0.8") +
      Line("Games and Doors", "      100        1        1        1.0   100.0") +
      Line("General Chat", "        1        0        0        0.0     0.0") +
      Line("Programming", "        2     1500        0      750.0     0.0") +
      Line("Sysop Corner", "        2        2        0        1.0     2.0") + "\r\n";
  EXPECT_EQ(ReadBytes(host.main_dir() / "pexor.txt"), expected);
  // With no earlier pending report, the daily file is an exact copy of this run's report.
  EXPECT_EQ(ReadBytes(host.data_dir() / "PEXOR.REP"), expected);
  EXPECT_EQ(ListDirectory(host.work_dir()), std::vector<std::string>{});
  // Opening the missing base creates it, so an empty file is left behind.
  EXPECT_EQ(ReadBytes(host.message_dir() / "COOK7.DAT"), "");
  EXPECT_FALSE(fs::exists(host.main_dir() / "PEXOR1.LOG"));
}

// A figure too wide for its field is printed in full behind a "%", which pushes the rest of its
// line to the right.
TEST(ReportRun, OverflowingFiguresWidenTheirLinesAndShiftTheKey) {
  std::vector<int> ages(1000, 0);
  // Half the ages are 1 and half 0, so the average is 0.5 and the flow 1000 / 0.5 = 2000.0.
  std::fill(ages.begin(), ages.begin() + 500, 1);
  std::vector<int> nearly_new(20000, 0);
  // One age of 1 among 20000 gives an average of 0.00005. It prints as 0.0, yet the flow of
  // 400000000.0 shows that the division uses the unrounded value.
  nearly_new[0] = 1;
  Host host(WithAges(3, {ages, nearly_new, {}}));
  // A million records of zeros (posted at time 0, of age 0), sparse on disk.
  fs::resize_file(host.message_dir() / "GAME3.DAT", std::uintmax_t{582} * 1000000);
  ASSERT_EQ(host.Run({"1", "NETWORKID=1", "/FLOW"}).exit_status, 0);
  // Keyed from column 71: the line widened before that column is compared from inside
  // its average (".0" ranks above a blank), so its flow of 0.0 comes first; a flow
  // widened after the column keeps its place.
  EXPECT_EQ(ReadBytes(host.main_dir() / "pexor.txt"),
            kTitleBlock + kHeading +
                Line("Games and Doors", "   %1000000        0        0        0.0     0.0") +
                Line("Sysop Corner", "    20000        1        0        0.0   %400000000.0") +
                Line("General Chat", "     1000        1        0        0.5   %2000.0") + "\r\n");
}

TEST(ReportRun, OrderingOptionsAndTheirPrecedence) {
  // General Chat 3, Sysop Corner 12, Games and Doors 0, Programming 3 (a tie).
  const std::vector<std::vector<int>> ages = {{3}, {12}, {0}, {3}};
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> order;
  } cases[] = {
      {{}, {"Games and Doors", "General Chat", "Programming", "Sysop Corner"}},
      {{"/MINIMUMAGE"}, {"Sysop Corner", "General Chat", "Programming", "Games and Doors"}},
      {{"/averageage"}, {"Sysop Corner", "General Chat", "Programming", "Games and Doors"}},
      {{"/FLOW"}, {"General Chat", "Programming", "Sysop Corner", "Games and Doors"}},
      {{"/flowers"}, {"General Chat", "Programming", "Sysop Corner", "Games and Doors"}},
      {{"/FLOW", "/MINIMUMAGE"},
       {"Sysop Corner", "General Chat", "Programming", "Games and Doors"}},
      {{"/FLOW/AVERAGEAGE"}, {"Sysop Corner", "General Chat", "Programming", "Games and Doors"}},
  };
  for (const auto& c : cases) {
    Host host(WithAges(4, ages));
    std::vector<std::string> args = {"1", "NETWORKID=1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(host.Run(args).exit_status, 0);
    EXPECT_EQ(TitlesOf(ReadBytes(host.main_dir() / "pexor.txt")), c.order)
        << (c.options.empty() ? "no option" : c.options[0]);
  }
}

TEST(ReportRun, EchoTagModeReportsTheNetworksAreasUnderTheirTags) {
  // A tag runs from the "=" to the next blank and is cut to 32 characters. Where a network has two
  // lines the later one counts, so SYSP2 appears as SECOND.
  const std::vector<std::string> net_files = {
      "1=LOCAL.CHAT\r\n3=INTL.CHAT Talk about anything\r\n",  // CHAT1
      "3=FIRST\r\n3=SECOND\r\n",                              // SYSP2
      "3= TAG\r\n",                                           // GAME3: empty tag
      " 3=LEAD\r\n",                                          // PROG4
      "3",                                                    // HAM5: no "=", no line end
      "ALL=TAG\r\n",                                          // ASTR6: network 0 only
      std::string("3=").append(40, 'L').append(" x\r\n"),     // COOK7
      "",                                                     // BOOK8: empty, removed
      "1=ONLY.ONE\r\n",                                       // TECH9
  };
  std::vector<std::vector<int>> ages(10, std::vector<int>{1});
  Host host(WithAges(10, ages));
  const char* stems[] = {"CHAT1", "SYSP2", "GAME3", "PROG4", "HAM5",
                         "ASTR6", "COOK7", "BOOK8", "TECH9", "SALE10"};
  // All ten network files go, but only nine are written back: SALE10 has none and must be missing
  // from the report.
  for (const char* stem : stems)
    fs::remove(host.message_dir() / (std::string(stem) + ".NET"));
  for (std::size_t i = 0; i < net_files.size(); ++i) {
    WriteBytes(host.message_dir() / (std::string(stems[i]) + ".NET"), net_files[i]);
  }
  // The entry for network 1 must have no effect, as that network's name is built in. Network 3's
  // name is cut to 12 characters, "Thirdnet Lon".
  WriteBytes(host.data_dir() / "networks.lst", "1,1,Ignored\r\n3,7,Thirdnet Long Name\r\n");

  const RunResult run = host.Run({"1", "NETWORKID=3", "/echotag"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
  const std::string title = "PEXOR Thirdnet Lon Message Flow 7.00.01";
  EXPECT_EQ(report.substr(0, 81), title + std::string(68 - title.size(), ' ') + "15 Jun 2024\r\n");
  EXPECT_EQ(TitlesOf(report), (std::vector<std::string>{"", "3", "INTL.CHAT", "LEAD",
                                                        std::string(32, 'L'), "SECOND"}));
  EXPECT_FALSE(fs::exists(host.message_dir() / "BOOK8.NET"));
  EXPECT_TRUE(fs::exists(host.message_dir() / "TECH9.NET"));

  // The built-in network's name; a network without a name keeps the plain title.
  ASSERT_EQ(host.Run({"1", "NETWORKID=1", "/ECHOTAG"}).exit_status, 0);
  EXPECT_EQ(ReadBytes(host.main_dir() / "pexor.txt").substr(0, 29),
            "PEXOR Ombraweave Message Flow");
  EXPECT_EQ(TitlesOf(ReadBytes(host.main_dir() / "pexor.txt")),
            (std::vector<std::string>{"LOCAL.CHAT", "ONLY.ONE"}));
  ASSERT_EQ(host.Run({"1", "NETWORKID=2", "/ECHOTAG"}).exit_status, 0);
  EXPECT_EQ(ReadBytes(host.main_dir() / "pexor.txt").substr(0, 27), "PEXOR Message Flow 7.00.01 ");
}

TEST(ReportRun, TwoRunsOnOneDayCollectBothReports) {
  // The second run overwrites pexor.txt but appends to the pending report, so the first text has
  // to be read before the second run starts.
  Host host(WithAges(2, {{1}, {2}}));
  ASSERT_EQ(host.Run({"1", "NETWORKID=1"}).exit_status, 0);
  const std::string first = ReadBytes(host.main_dir() / "pexor.txt");
  ASSERT_EQ(host.Run({"2", "NETWORKID=1", "/FLOW"}).exit_status, 0);
  const std::string second = ReadBytes(host.main_dir() / "pexor.txt");
  EXPECT_EQ(ReadBytes(host.data_dir() / "PEXOR.REP"), first + second);
}

TEST(ReportRun, AreaListLengths) {
  struct Case {
    std::size_t length;
    std::vector<std::string> titles;
  } cases[] = {
      {130, {}}, {262, {"General Chat", "Sysop Corner"}}, {300, {"General Chat", "Sysop Corner"}}};
  for (const auto& c : cases) {
    Host host(WithAges(3, {{1}, {1}, {1}}));
    std::string list = ReadBytes(host.main_dir() / "database.cfg");
    list.resize(c.length, 'z');
    WriteBytes(host.main_dir() / "database.cfg", list);
    ASSERT_EQ(host.Run({"1", "NETWORKID=1"}).exit_status, 0) << c.length;
    const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
    EXPECT_EQ(TitlesOf(report), c.titles) << c.length;
    if (c.titles.empty()) {
      EXPECT_EQ(report, kTitleBlock + kHeading + "\r\n");
    }
  }
}

TEST(ReportRun, ZeroFilledAreaRecordNamesTheSameBaseAsABlankOne) {
  Host host(WithAges(1, {{1}}));
  AreaRecord blank;
  blank.AreaFileName = "";
  blank.AreaTitle = "Blank";
  const auto encoded = EncodeAreaRecord(blank);
  // Both the zero-filled and the blank record lead to a base called just ".DAT". It is empty, so
  // neither record gets a line.
  WriteBytes(host.main_dir() / "database.cfg",
             std::string(131, '\0') + std::string(encoded.data(), encoded.size()));
  const RunResult run = host.Run({"1", "NETWORKID=1"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(ReadBytes(host.message_dir() / ".DAT"), "");
  EXPECT_EQ(TitlesOf(ReadBytes(host.main_dir() / "pexor.txt")), std::vector<std::string>{});
}

// The area list is opened after the title block is written and the work file created, so both
// files remain. Unlike the fatal paths at start-up, this one leaves the marker in place.
TEST(ReportRun, MissingAreaListIsFatalAndKeepsTheMarker) {
  for (bool empty : {false, true}) {
    Host host(WithAges(1, {{1}}));
    if (empty) {
      WriteBytes(host.main_dir() / "database.cfg", "");
    } else {
      fs::remove(host.main_dir() / "database.cfg");
    }
    const RunResult run = host.Run({"3", "NETWORKID=1"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "*** Fatal Error - Unable to locate DATABASE.CFG ***\n");
    // An empty list is treated as a missing one and removed.
    EXPECT_FALSE(fs::exists(host.main_dir() / "database.cfg"));
    EXPECT_TRUE(fs::exists(host.main_dir() / "PEXOR3.LOG"));
    EXPECT_EQ(ReadBytes(host.main_dir() / "pexor.txt"), kTitleBlock);
    EXPECT_EQ(ReadBytes(host.work_dir() / "pexor.sor"), "");
  }
}

// Worked out by hand: General Chat 0 and 2 days, Sysop Corner 1 and 1, Games and Doors 5,
// with the file names in another case on disk than in database.cfg.
TEST(ReportRun, MixedCaseHostByHandForEveryOrder) {
  const std::string chat = "        2        2        0        1.0     2.0";
  const std::string sysop = "        2        1        1        1.0     2.0";
  const std::string games = "        1        5        5        5.0     0.2";
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> lines;
  } cases[] = {
      {{},
       {Line("Games and Doors", games), Line("General Chat", chat), Line("Sysop Corner", sysop)}},
      {{"/MINIMUMAGE"},
       {Line("Games and Doors", games), Line("Sysop Corner", sysop), Line("General Chat", chat)}},
      {{"/AVERAGEAGE"},
       {Line("Games and Doors", games), Line("General Chat", chat), Line("Sysop Corner", sysop)}},
      {{"/FLOW"},
       {Line("General Chat", chat), Line("Sysop Corner", sysop), Line("Games and Doors", games)}},
      {{"/ECHOTAG"}, {Line("LAT.CHAT", chat), Line("LAT.GAMES", games), Line("LAT.SYSOPS", sysop)}},
      {{"/ECHOTAG", "/FLOW"},
       {Line("LAT.CHAT", chat), Line("LAT.SYSOPS", sysop), Line("LAT.GAMES", games)}},
  };
  for (const auto& c : cases) {
    Host host({"--areas", "3", "--networks", "2", "--mixed-case", "--ages", "1=0,2", "--ages",
               "2=1,1", "--ages", "3=5"});
    // Taken before the run, so that a file created under a second spelling would show up as an
    // extra name.
    const std::vector<std::string> before = ListDirectory(host.message_dir());
    std::vector<std::string> args = {"1", "NETWORKID=2"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult run = host.Run(args);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Looks at the first option alone, so a case that uses /ECHOTAG must list it first.
    const bool echo_tag = !c.options.empty() && c.options[0] == "/ECHOTAG";
    std::string expected =
        echo_tag ? TitleBlockFor("PEXOR Lattice Rela Message Flow 7.00.01") : kTitleBlock;
    expected += kHeading;
    for (const std::string& line : c.lines)
      expected += line;
    expected += "\r\n";
    EXPECT_EQ(ReadBytes(host.main_dir() / "pexor.txt"), expected);
    // No base or network file was created under the spelling of database.cfg.
    EXPECT_EQ(ListDirectory(host.message_dir()), before);
  }
}

}  // namespace
}  // namespace pexor::testing
