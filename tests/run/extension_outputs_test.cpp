// Runs of the real binary with the extension options: the specified outputs stay as
// they are, and the JSON, CSV and HTML files say what the report says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/area_record.hpp"
#include "host/message_header.hpp"
#include "run/extension_checks.hpp"
#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

// The row checks below rely on this order: cell 0 is the file, cells 1 to 6 follow the fields of
// ReportColumns, 7 and 8 are the two post windows and 12 is the dormant flag. A column added in
// between shifts those indexes.
const std::vector<std::string> kCsvHeader = {
    "file",     "title",     "posts",  "max_age", "min_age", "average_age", "flow",
    "posts_7d", "posts_30d", "newest", "oldest",  "undated", "dormant"};

// The spool's key in a TreeImage, relative to the drive. It is left out of the byte comparison and
// compared entry by entry.
constexpr const char* kSpool = "BBS/DATA/LOCAL.NET";

// The spool's entries with the one field that differs from run to run, the posting's
// pseudo-random tag, left out.
std::vector<std::string> WithoutRandomTags(const std::string& spool) {
  const SpoolImage image = ReadSpool(spool);
  EXPECT_TRUE(image.whole);
  std::vector<std::string> entries;
  for (SpoolEntry entry : image.entries) {
    // Only the tag is blanked before the header is encoded again, so a difference in another
    // encoded field or in the text still shows.
    entry.header.RandomTag = 0;
    const auto header = EncodeMessageHeader(entry.header);
    entries.push_back(std::string(header.begin(), header.end()) + entry.text);
  }
  return entries;
}

// Every figure of both files against the report's columns, area by area in its order.
void ExpectTheReportsFigures(const fs::path& report, const fs::path& json_file,
                             const fs::path& csv_file) {
  // The report is the reference, and both files are held against it. This takes one report line
  // per area, so it does not suit a host with a line end inside a title.
  const std::vector<ReportColumns> lines = ReportColumnsOf(ReadBytes(report));
  const json document = ReadJson(json_file);
  const auto rows = ParseCsv(ReadBytes(csv_file));
  // Without this an empty report would skip the loop and pass. The size checks also have to stop
  // the function, because the loop indexes the areas and rows by the report's line count.
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(document["areas"].size(), lines.size());
  ASSERT_EQ(rows.size(), lines.size() + 1);
  EXPECT_EQ(rows[0], kCsvHeader);
  std::int64_t posts = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const json& area = document["areas"][i];
    const ReportColumns& line = lines[i];
    const std::vector<std::string>& row = rows[i + 1];
    SCOPED_TRACE(line.title);
    EXPECT_EQ(area["title"], line.title);
    EXPECT_EQ(std::to_string(area["posts"].get<std::int64_t>()), line.posts);
    EXPECT_EQ(std::to_string(area["max_age"].get<std::int64_t>()), line.max_age);
    EXPECT_EQ(std::to_string(area["min_age"].get<std::int64_t>()), line.min_age);
    EXPECT_EQ(OneDecimalOf(area["average_age"]), line.average_age);
    EXPECT_EQ(OneDecimalOf(area["flow"]), line.flow);
    // The CSV carries the figures exactly as the report prints them, so these six cells are
    // compared as text, with no rounding here.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.begin() + 7),
              (std::vector<std::string>{line.title, line.posts, line.max_age, line.min_age,
                                        line.average_age, line.flow}));
    EXPECT_EQ(row[0], area["file"]);
    std::int64_t week = 0;
    std::int64_t month = 0;
    // Days 0 to 6 go to week and days 7 to 29 to month, so month holds just the later 23 days and
    // the 30-day figure is the sum of both.
    for (std::size_t k = 0; k < 30; ++k) {
      (k < 7 ? week : month) += area["daily_posts"][k].get<std::int64_t>();
    }
    EXPECT_EQ(area["posts_7d"], week);
    EXPECT_EQ(area["posts_30d"], week + month);
    EXPECT_EQ(row[7], std::to_string(week));
    EXPECT_EQ(row[8], std::to_string(week + month));
    posts += area["posts"].get<std::int64_t>();
  }
  EXPECT_EQ(document["totals"]["areas"], lines.size());
  EXPECT_EQ(document["totals"]["posts"], posts);
}

// The marker log is removed at a clean end; a link in its place keeps what was written
// through it in a file beside the main directory, which the tree comparison takes in.
void KeepTrace(const Host& host, const std::string& node) {
  // A relative link is resolved from the directory that holds it, so the trace lands in the
  // drive's top directory, where ImageOf finds it as trace.txt. The link dangles until the run
  // writes through it, and it has to be made before the run starts.
  fs::create_symlink("../trace.txt", host.main_dir() / ("PEXOR" + node + ".LOG"));
}

// For each of the four modes, a run without extension options sets the expected status, output and
// drive image. Three runs with the options placed differently, each on a new host built from the
// same arguments, must then match it. The spool is compared without its random tags, and the JSON
// and CSV are checked against the report of their own run.
TEST(ExtensionRun, SpecifiedOutputsStayByteForByteAndTheFilesCarryTheReportsFigures) {
  const std::vector<std::string> hostgen = {"--areas",          "12",        "--networks", "2",
                                            "--messages",       "5-300",     "--max-age",  "60",
                                            "--pending-report", "2024-06-14"};
  const std::vector<std::vector<std::string>> modes = {
      {"1", "NETWORKID=2"},
      {"1", "NETWORKID=2", "/ECHOTAG", "/MINIMUMAGE"},
      {"3", "NETWORKID=1", "/AVERAGEAGE"},
      {"1", "NETWORKID=2", "/FLOW"},
  };
  for (const std::vector<std::string>& mode : modes) {
    SCOPED_TRACE(mode.back());
    Host plain(hostgen);
    KeepTrace(plain, mode.front());
    const RunResult expected = plain.Run(mode);
    ASSERT_EQ(expected.exit_status, 0) << expected.err;
    const TreeImage expected_tree = ImageOf(plain.drive());
    // Shows that the trace was really written; otherwise two runs that both lack it would compare
    // equal.
    ASSERT_EQ(expected_tree.count("trace.txt"), 1u);

    // The options stand before the mode's arguments, among them, or around and after them, and
    // both the "--name value" and "--name=value" forms occur. The dormant limit varies as well,
    // and must not alter the specified outputs.
    for (int placement = 0; placement < 3; ++placement) {
      SCOPED_TRACE(placement);
      TempTree published;
      const fs::path pub = published.path();
      // Values that would change the run if they reached the DOS-style command line.
      fs::create_directories(pub / "srv/www/flow");
      fs::create_directories(pub / "ECHOTAG/NETWORKID=7");
      const std::string json_file = (pub / "ECHOTAG/NETWORKID=7/run.json").string();
      const std::string csv_file = (pub / "areas.csv").string();
      const std::string html_file = (pub / "srv/www/flow/index.html").string();
      std::vector<std::string> args;
      if (placement == 0) {
        args = {"--json", json_file, "--csv=" + csv_file, "--html", html_file};
        args.insert(args.end(), mode.begin(), mode.end());
      } else if (placement == 1) {
        args = {mode.front(), "--json=" + json_file, "--dormant-days", "30"};
        // The CSV option goes in right after the network argument. With the /FLOW mode the line
        // reads: 1, --json=FILE, --dormant-days 30, NETWORKID=2, --csv FILE, /FLOW, --html FILE.
        for (std::size_t i = 1; i < mode.size(); ++i) {
          args.push_back(mode[i]);
          if (i == 1)
            args.insert(args.end(), {"--csv", csv_file});
        }
        args.insert(args.end(), {"--html", html_file});
      } else {
        args = {"--html=" + html_file, mode.front(), "--dormant-days=0"};
        args.insert(args.end(), mode.begin() + 1, mode.end());
        args.insert(args.end(), {"--csv", csv_file, "--json", json_file});
      }
      // A run changes the drive, so each placement needs a host of its own to start from the same
      // state as the plain run.
      Host host(hostgen);
      KeepTrace(host, mode.front());
      const RunResult run = host.Run(args);
      EXPECT_EQ(run.exit_status, expected.exit_status) << run.err;
      EXPECT_EQ(run.out, expected.out);
      EXPECT_EQ(run.err, expected.err);
      const TreeImage tree = ImageOf(host.drive());
      EXPECT_EQ(ChangedEntries(expected_tree, tree, {kSpool}), std::vector<std::string>{});
      EXPECT_EQ(WithoutRandomTags(tree.at(kSpool)), WithoutRandomTags(expected_tree.at(kSpool)));
      ExpectTheReportsFigures(host.main_dir() / "pexor.txt", json_file, csv_file);
      // The full listing also proves that no temporary file stays beside the three targets.
      EXPECT_EQ(ListTree(pub),
                (std::vector<std::string>{"ECHOTAG/", "ECHOTAG/NETWORKID=7/",
                                          "ECHOTAG/NETWORKID=7/run.json", "areas.csv", "srv/",
                                          "srv/www/", "srv/www/flow/", "srv/www/flow/index.html"}));
    }
  }
}

// Reals as single-precision values, so that a file's shortest digits and a value
// worked out here compare equal.
json WithFloatReals(json document) {
  // Works on its own copy, and both sides of a comparison have to pass through it. Only the areas
  // hold such reals; the totals are whole numbers.
  for (json& area : document["areas"]) {
    for (const char* field : {"average_age", "flow"})
      area[field] = static_cast<double>(static_cast<float>(area[field].get<double>()));
  }
  return document;
}

// Builds the 30 counters of daily_posts, where the index is the age in days and unlisted days stay
// 0. Ages must lie in 0 to 29: a larger index would lengthen the JSON array and a negative one
// would wrap.
json DailyPosts(std::initializer_list<std::pair<int, int>> counts) {
  json daily = json::array();
  for (int k = 0; k < 30; ++k)
    daily.push_back(0);
  for (const auto& [age, posts] : counts)
    daily[static_cast<std::size_t>(age)] = posts;
  return daily;
}

// Checks both files in full against figures worked out by hand, then moves the dormant limit onto
// the exact age of one area's newest post.
TEST(ExtensionRun, RecentActivityOnABaseOfKnownDates) {
  // Area 1: today twice, then 3 to 2000 days ago, tomorrow, and a record whose time is
  // made 0 below; area 2 only old posts; area 3 only one in the future.
  Host host({"--areas", "3", "--networks", "1", "--ages", "1=0,0,3,6,7,10,29,30,31,100,2000,-1,0",
             "--ages", "2=100,120", "--ages", "3=-5"});
  const fs::path base = host.message_dir() / "CHAT1.DAT";
  std::string bytes = ReadBytes(base);
  // Twelve headers come before the thirteenth record, the last age in the list. Four bytes replace
  // four, so the rest of the base keeps its place.
  bytes.replace(12 * kMessageHeaderSize + 252, 4, std::string(4, '\0'));
  WriteBytes(base, bytes);
  TempTree published;
  const fs::path json_file = published.path() / "run.json";
  const fs::path csv_file = published.path() / "run.csv";
  RunOptions zone;
  // In a POSIX TZ value a positive offset lies west of Greenwich, so +3:30 here gives the -03:30
  // in the expected "generated" time.
  zone.env = {{"TZ", "XYZ+3:30"}};
  const RunResult run = host.Run(
      {"--json", json_file.string(), "1", "NETWORKID=1", "--csv", csv_file.string()}, zone);
  ASSERT_EQ(run.exit_status, 0) << run.err;

  // The ages 3, 6, 7, 10, 29, 30, 31 and 100 add up to 216. The post 2000 days old, the future one
  // and the one with time 0 add nothing, yet all 13 posts count in the divisor: 216 / 13 is about
  // 16.6.
  const float average = 216.0f / 13.0f;
  // Areas come in title order. For CHAT1, ages 0, 0, 3 and 6 make posts_7d 4, and 7, 10 and 29
  // raise posts_30d to 7; 30 and 31 fall outside. Its future post and its zero time are the two
  // undated ones. The 2000-day post is kept out of max_age but still sets the oldest date. An
  // average age of 0 goes with a flow of 0. The flow products stay in single precision, as their
  // rounding can differ from the shortened fraction.
  const json expected = {
      {"program", "PEXOR"},
      {"version", "7.00.01"},
      {"title", "PEXOR Message Flow"},
      {"generated", "2024-06-15T12:00:00-03:30"},
      {"node", 1},
      {"network", {{"id", 1}, {"name", "Ombraweave"}}},
      {"echo_tags", false},
      {"order", "title"},
      {"dormant_days", 90},
      {"totals",
       {{"areas", 3},
        {"posts", 16},
        {"posts_7d", 4},
        {"posts_30d", 7},
        {"undated", 3},
        {"dormant", 2},
        {"daily_posts", DailyPosts({{0, 2}, {3, 1}, {6, 1}, {7, 1}, {10, 1}, {29, 1}})}}},
      {"areas",
       {{{"file", "GAME3"},
         {"title", "Games and Doors"},
         {"posts", 1},
         {"max_age", 0},
         {"min_age", 0},
         {"average_age", 0.0},
         {"flow", 0.0},
         {"posts_7d", 0},
         {"posts_30d", 0},
         {"daily_posts", DailyPosts({})},
         {"newest", nullptr},
         {"oldest", nullptr},
         {"undated", 1},
         {"dormant", true}},
        {{"file", "CHAT1"},
         {"title", "General Chat"},
         {"posts", 13},
         {"max_age", 100},
         {"min_age", 0},
         {"average_age", static_cast<double>(average)},
         {"flow", static_cast<double>(13.0f * 582.0f / (average * 582.0f))},
         {"posts_7d", 4},
         {"posts_30d", 7},
         {"daily_posts", DailyPosts({{0, 2}, {3, 1}, {6, 1}, {7, 1}, {10, 1}, {29, 1}})},
         {"newest", "2024-06-15"},
         {"oldest", "2018-12-24"},
         {"undated", 2},
         {"dormant", false}},
        {{"file", "SYSP2"},
         {"title", "Sysop Corner"},
         {"posts", 2},
         {"max_age", 120},
         {"min_age", 100},
         {"average_age", 110.0},
         {"flow", static_cast<double>(1164.0f / (110.0f * 582.0f))},
         {"posts_7d", 0},
         {"posts_30d", 0},
         {"daily_posts", DailyPosts({})},
         {"newest", "2024-03-07"},
         {"oldest", "2024-02-16"},
         {"undated", 0},
         {"dormant", true}}}},
  };
  EXPECT_EQ(WithFloatReals(ReadJson(json_file)), WithFloatReals(expected));
  // Compared as raw bytes, which also fixes the CR LF row ends, the one-decimal reals and the
  // empty cells that stand for JSON's null dates.
  EXPECT_EQ(ReadBytes(csv_file),
            "file,title,posts,max_age,min_age,average_age,flow,posts_7d,posts_30d,newest,oldest,"
            "undated,dormant\r\n"
            "GAME3,Games and Doors,1,0,0,0.0,0.0,0,0,,,1,true\r\n"
            "CHAT1,General Chat,13,100,0,16.6,0.8,4,7,2024-06-15,2018-12-24,2,false\r\n"
            "SYSP2,Sysop Corner,2,120,100,110.0,0.0,0,0,2024-03-07,2024-02-16,0,true\r\n");

  // Dormant means more than the limit: 100 days is not, and no dated post always is.
  const RunResult limit =
      host.Run({"1", "NETWORKID=1", "--dormant-days=100", "--csv", csv_file.string()});
  ASSERT_EQ(limit.exit_status, 0) << limit.err;
  const auto rows = ParseCsv(ReadBytes(csv_file));
  ASSERT_EQ(rows.size(), 4u);
  // Row 0 is the header, so rows 1 and 3 are GAME3, with no dated post, and SYSP2, whose newest
  // post is exactly 100 days old. Under the 90 days of the first run SYSP2 was dormant.
  EXPECT_EQ(rows[1][12], "true");
  EXPECT_EQ(rows[3][12], "false");
}

// Overwrites the title of one area record in place. record counts from 1, so record 3 starts after
// two whole records, and its title begins 40 bytes further on.
void SetTitle(Host& host, int record, std::string_view title) {
  const fs::path list = host.main_dir() / "database.cfg";
  std::string bytes = ReadBytes(list);
  std::string field(title);
  // Pads with blanks or cuts to the exact field width; any other length would shift all the bytes
  // that follow in the list.
  field.resize(kAreaTitleWidth, ' ');
  bytes.replace(static_cast<std::size_t>(record - 1) * kAreaRecordSize + 40, kAreaTitleWidth,
                field);
  WriteBytes(list, bytes);
}

bool HasControlBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xc3 is negative and would count as below 0x20
    // without this cast. CR and LF pass, since they end lines in the outputs; a tab does not.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\n' && byte != '\r') || byte == 0x7f;
  });
}

// Puts markup, a formula, control bytes and line ends into titles and one file name, then checks
// that each format shows them as plain text by its own rules.
TEST(ExtensionRun, HostileTitlesAreEscapedInEveryFormat) {
  Host host({"--areas", "4", "--networks", "1", "--messages", "3"});
  SetTitle(host, 1, "<b>x</b>&amp;\"'");
  SetTitle(host, 2, "=HYPERLINK(\"http://e\")\x81\x9b");
  // A title with CR LF makes two lines of the report; ESC and BEL must not reach anyone.
  SetTitle(host, 3, "\x01\x1b[31m\x07 \r\nLF,\"");
  // The explicit length keeps the NUL byte, at which a plain literal would end.
  SetTitle(host, 4, std::string("@cmd\x00\x7f", 6));
  // A file name with markup in it: the base is found under that name.
  std::string list = ReadBytes(host.main_dir() / "database.cfg");
  // The file name fills the first 8 bytes of a record, padded with blanks, and three records come
  // before the fourth. The base is renamed below to match.
  list.replace(3 * kAreaRecordSize, 8, "+<&\"    ");
  WriteBytes(host.main_dir() / "database.cfg", list);
  fs::rename(host.message_dir() / "PROG4.DAT", host.message_dir() / "+<&\".DAT");

  TempTree published;
  const fs::path pub = published.path();
  const RunResult run =
      host.Run({"1", "NETWORKID=1", "/FLOW", "--json", (pub / "a.json").string(), "--csv",
                (pub / "a.csv").string(), "--html", (pub / "a.html").string()});
  ASSERT_EQ(run.exit_status, 0) << run.err;

  // Titles as UTF-8, keyed by file name because the areas are not in record order. Bytes become
  // their code page 437 characters: 0x81 turns into c3 bc, and control bytes turn into visible
  // signs, while NUL becomes a blank.
  const std::map<std::string, std::string> titles = {
      {"CHAT1", "<b>x</b>&amp;\"'"},
      {"SYSP2", "=HYPERLINK(\"http://e\")\xc3\xbc\xc2\xa2"},
      {"GAME3", "\xe2\x98\xba\xe2\x86\x90[31m\xe2\x80\xa2 \xe2\x99\xaa\xe2\x97\x99LF,\""},
      {"+<&\"", "@cmd \xe2\x8c\x82"},
  };
  const std::string json_text = ReadBytes(pub / "a.json");
  EXPECT_FALSE(HasControlBytes(json_text));
  const json document = json::parse(json_text);
  ASSERT_EQ(document["areas"].size(), 4u);
  for (const json& area : document["areas"])
    EXPECT_EQ(area["title"], titles.at(area["file"].get<std::string>()));

  // Every area in the place of its first report line: the CR LF one by its first half.
  const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
  // The positions found must rise strictly from area to area, which proves that the JSON follows
  // the report's order without working out the flow figures here.
  std::size_t last = 0;
  for (const json& area : document["areas"]) {
    const std::string file = area["file"];
    const std::string first = file == "GAME3"   ? "\x01\x1b[31m\x07 \r\n"
                              : file == "CHAT1" ? "<b>x</b>"
                              : file == "SYSP2" ? "=HYPERLINK"
                                                : "@cmd";
    // The line end in front ties the match to the start of a line. The report holds the raw title
    // bytes, so the search uses those and not the UTF-8 forms.
    const std::size_t at = report.find("\r\n" + first);
    ASSERT_NE(at, std::string::npos) << file;
    EXPECT_GT(at, last) << file;
    last = at;
  }

  const std::string csv_text = ReadBytes(pub / "a.csv");
  EXPECT_FALSE(HasControlBytes(csv_text));
  const auto rows = ParseCsv(csv_text);
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), kCsvHeader.size());
    // A leading = + - or @ is disarmed with an apostrophe, in any column.
    const std::string file = rows[i][0] == "'+<&\"" ? "+<&\"" : rows[i][0];
    const std::string title = titles.at(file);
    // ParseCsv has already undone the quoting, so the apostrophe is part of the cell itself. Only
    // = and @ are tested because no title here begins with + or -.
    EXPECT_EQ(rows[i][1], (title[0] == '=' || title[0] == '@' ? "'" : "") + title);
  }

  const std::string page = ReadBytes(pub / "a.html");
  EXPECT_FALSE(HasControlBytes(page));
  EXPECT_THAT(page, Not(HasSubstr("<b>x")));
  EXPECT_THAT(page, Not(HasSubstr("\"http://e\"")));
  // The title already contains "&amp;", and its ampersand has to be escaped again to "&amp;amp;",
  // or the page would show a bare & in place of the title's own characters.
  EXPECT_THAT(page, HasSubstr("&lt;b&gt;x&lt;/b&gt;&amp;amp;&quot;&#39;"));
  EXPECT_THAT(page, HasSubstr("=HYPERLINK(&quot;http://e&quot;)\xc3\xbc\xc2\xa2"));
  EXPECT_THAT(page, HasSubstr("LF,&quot;"));
}

}  // namespace
}  // namespace pexor::testing
