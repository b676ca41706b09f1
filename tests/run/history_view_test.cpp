// pexor-history on small databases: its terminal view, CSV and options, its errors, and
// that it never changes the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "history/history_fixture.hpp"
#include "history/iso_day.hpp"
#include "history/record_run.hpp"
#include "history/sqlite_database.hpp"
#include "platform/child_process.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

constexpr const char* kHostA = "/srv/kest/BBS";
constexpr const char* kHostB = "/srv/other/BBS";
constexpr const char* kLastDay = "2024-06-15";

// Posts of an area on a day, by its week counted from the window's first day.
using DailyShape = std::function<std::int64_t(std::int64_t week)>;

// Index k is the day k days before run_day, so index 0 is the run's own day. The week counts from
// first_day and not from run_day, so runs with overlapping windows report the same posts for a
// shared day.
HistoryArea ShapedArea(const std::string& file, const std::string& title, std::int64_t run_day,
                       std::int64_t first_day, const DailyShape& shape) {
  HistoryArea area;
  area.file = file;
  area.title = title;
  for (std::size_t k = 0; k < kHistoryDays; ++k) {
    const std::int64_t day = run_day - static_cast<std::int64_t>(k);
    // Division rounds towards zero, so without this test the six days before first_day would give
    // (-1 to -6) / 7 = 0 and pass for week 0.
    area.daily_posts[k] = day < first_day ? 0 : shape((day - first_day) / 7);
  }
  return area;
}

// Host A: weekly runs for network 2 over twelve weeks up to kLastDay (one area
// rising, one falling, one gone quiet) and one run for network 3; host B before them.
void BuildHistory(const std::string& db) {
  // Each pair is days back and posts: {0, 2} is 2 posts on 2024-06-10, {3, 1} is 1 post on
  // 2024-06-07, together the 3 posts expected of this host.
  RecordRun(db, MakeRecord("2024-06-10", {{"LOCAL", "Local talk", {{0, 2}, {3, 1}}}}, kHostB),
            JournalKind::kWal);
  const std::int64_t last = *ParseIsoDay(kLastDay);
  // Twelve weeks with both ends included are 84 days, so the window starts 83 days before
  // 2024-06-15, on 2024-03-24. The first run closes the first week on 2024-03-30 and the twelfth
  // lands exactly on last.
  const std::int64_t first = last - 12 * 7 + 1;
  for (std::int64_t run_day = first + 6; run_day <= last; run_day += 7) {
    HistoryRecord record = MakeRecord(IsoDayText(run_day), {}, kHostA);
    // Posts a day climb from 1 to 12 in General, drop from 12 to 1 in OLDNEWS and stay at 1 for
    // three weeks in QUIET: 7 * 78 = 546 posts for each of the first two and 21 for the third. The
    // expected totals in the tests rest on these shapes.
    record.areas = {
        ShapedArea("General", "General chat", run_day, first, [](auto w) { return 1 + w; }),
        ShapedArea("OLDNEWS", "Old <news> & \"views\"", run_day, first,
                   [](auto w) { return 12 - w; }),
        ShapedArea("QUIET", "Quiet corner", run_day, first, [](auto w) { return w < 3 ? 1 : 0; }),
    };
    RecordRun(db, record, JournalKind::kWal);
  }
  // The same host and day as the last weekly run, but another network, so this area drops out
  // under --network 2. Its pair {8, 2} falls on 2024-06-07.
  RecordRun(db, MakeRecord(kLastDay, {{"FIDOCHAT", "FidoChat echo", {{0, 5}, {8, 2}}}}, kHostA, 3),
            JournalKind::kWal);
}

// Runs the program in dir, so arguments can name files relative to it. locale is a whole
// NAME=value entry. The result's signal and timed_out are not filled in and keep their defaults.
RunResult RunHistory(const std::vector<std::string>& args, const fs::path& dir,
                     const std::string& locale = "LC_ALL=C", bool as_nobody = false) {
  ChildRequest request;
  std::string binary = PEXOR_HISTORY_BINARY;
  if (as_nobody) {
    // The copy lies beside dir, where DirectoryState does not see it. Mode 0755 lets uid 65534
    // read and execute it, and overwriting allows more than one such run in a tree.
    const fs::path copy = dir.parent_path() / "pexor-history";
    fs::copy_file(binary, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    request.argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    binary = copy.string();
  }
  request.argv.push_back(binary);
  request.argv.insert(request.argv.end(), args.begin(), args.end());
  // The child gets this list in place of the test's own environment, so the machine's locale
  // cannot switch the sparklines between ASCII and blocks.
  request.environment = {"PATH=/usr/bin:/bin", locale};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      request.environment.push_back(std::string(name) + "=" + value);
  }
  request.working_directory = dir.string();
  // The captures stay out of dir as well. Each run reuses the same two names, so they are read
  // back before the function returns.
  const fs::path out = dir.parent_path() / "history-out";
  const fs::path err = dir.parent_path() / "history-err";
  request.stdout_path = out.string();
  request.stderr_path = err.string();
  const ChildOutcome outcome = RunChild(request);
  RunResult result;
  result.exited = outcome.exited;
  result.exit_status = outcome.exit_status;
  result.out = ReadBytes(out);
  result.err = ReadBytes(err);
  return result;
}

// The member order matters: dir is built from tree and db from dir. The directory must exist
// before BuildHistory opens a database in it, as SQLite creates the file but not its directory.
struct Fixture {
  TempTree tree;
  fs::path dir = tree.path() / "h";
  std::string db = (dir / "history.db").string();
  Fixture() {
    fs::create_directory(dir);
    BuildHistory(db);
  }
};

// Names and contents; the WAL index is shared memory that readers mark as they read.
std::vector<std::string> DirectoryState(const fs::path& dir) {
  std::vector<std::string> state;
  for (const std::string& name : ListDirectory(dir)) {
    std::string entry = name;
    // A -shm file is listed by name alone, so its appearing or vanishing still counts as a change.
    // The length test comes first because size() - 4 would wrap around on a shorter name and
    // compare would throw.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, "-shm") != 0) {
      entry += ' ';
      entry += std::to_string(std::hash<std::string>{}(ReadBytes(dir / name)));
    }
    state.push_back(entry);
  }
  return state;
}

TEST(HistoryView, TerminalViewsOfHostsNetworksAndWindows) {
  Fixture f;
  struct Case {
    std::vector<std::string> args;
    std::string locale;
    std::string expected;
  };
  // The figures follow from BuildHistory: the first All areas week is 7 + 84 + 7 = 98, the last 84
  // + 7 + 5 = 96, the total 546 + 546 + 21 + 7 = 1120. From 2024-06-01 to 2024-06-15 are 15 days,
  // which hold two whole weeks, so that view starts on 2024-06-02.
  const Case cases[] = {
      // The host of the latest run, every network; no UTF-8 locale: ASCII sparklines.
      {{"history.db"},
       "LC_ALL=C",
       "Run history of /srv/kest/BBS\n"
       "Posts per week, 12 weeks from 2024-03-24 to 2024-06-15, oldest first\n"
       "\n"
       "General    .::-==+**#@@  rising   546  General chat\n"
       "              7   14   21   28   35   42   49   56   63   70   77   84\n"
       "OLDNEWS    @@#**+==-::.  falling  546  Old <news> & \"views\"\n"
       "             84   77   70   63   56   49   42   35   28   21   14    7\n"
       "QUIET      @@@           dormant   21  Quiet corner\n"
       "              7    7    7    0    0    0    0    0    0    0    0    0\n"
       "FIDOCHAT             =@  rising     7  FidoChat echo\n"
       "              0    0    0    0    0    0    0    0    0    0    2    5\n"
       "\n"
       "All areas  @@@@@@@@@@@@  steady  1120\n"
       "             98   98   98   91   91   91   91   91   91   91   93   96\n"
       "4 areas, 1120 posts\n"},
      // A network keeps the areas its runs reported; a UTF-8 locale: block sparklines.
      {{"history.db", "--network", "2", "--area=oldnews"},
       "LANG=C.UTF-8",
       "Run history of /srv/kest/BBS, network 2 (Net2)\n"
       "Posts per week, 12 weeks from 2024-03-24 to 2024-06-15, oldest first\n"
       "\n"
       "OLDNEWS    \u2588\u2588\u2587\u2586\u2586\u2585\u2584\u2584\u2583\u2582\u2582\u2581  "
       "falling 546  Old <news> & \"views\"\n"
       "            84  77  70  63  56  49  42  35  28  21  14   7\n"
       "\n"
       "All areas  \u2588\u2588\u2587\u2586\u2586\u2585\u2584\u2584\u2583\u2582\u2582\u2581  "
       "falling 546\n"
       "            84  77  70  63  56  49  42  35  28  21  14   7\n"
       "1 area, 546 posts\n"},
      // Another host, named with a trailing slash, and its own last day.
      {{"--weeks=2", "--host", "/srv/other/BBS/", "history.db"},
       "LC_ALL=C",
       "Run history of /srv/other/BBS\n"
       "Posts per week, 2 weeks from 2024-05-28 to 2024-06-10, oldest first\n"
       "\n"
       "LOCAL       @  rising  3  Local talk\n"
       "           0 3\n"
       "\n"
       "All areas   @  rising  3\n"
       "           0 3\n"
       "1 area, 3 posts\n"},
      // --since alone reaches back over the whole weeks since its date.
      {{"history.db", "--since", "2024-06-01", "--area", "general"},
       "LC_ALL=C",
       "Run history of /srv/kest/BBS\n"
       "Posts per week, 2 weeks from 2024-06-02 to 2024-06-15, oldest first\n"
       "\n"
       "General    @@  steady  161  General chat\n"
       "            77  84\n"
       "\n"
       "All areas  @@  steady  161\n"
       "            77  84\n"
       "1 area, 161 posts\n"},
      // A host whose history began lately: only the weeks its runs saw.
      {{"history.db", "--host", "/srv/other/BBS"},
       "LC_ALL=C",
       "Run history of /srv/other/BBS\n"
       "Posts per week, 4 weeks from 2024-05-14 to 2024-06-10, oldest first\n"
       "\n"
       "LOCAL         @  steady  3  Local talk\n"
       "           0 0 0 3\n"
       "\n"
       "All areas     @  steady  3\n"
       "           0 0 0 3\n"
       "1 area, 3 posts\n"},
  };
  for (const Case& c : cases) {
    const RunResult result = RunHistory(c.args, f.dir, c.locale);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, c.expected) << ::testing::PrintToString(c.args);
  }
}

TEST(HistoryView, CsvHoldsEveryDayOrWhatTheOptionsPick) {
  Fixture f;
  RunResult result = RunHistory({"history.db", "--csv", "all.csv"}, f.dir);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  const std::string all = ReadBytes(f.dir / "all.csv");
  // Cuts out the header and the first data row: the inner find ends the header, the outer one
  // starts just past it and ends the next row, and the last + 2 keeps its CRLF.
  EXPECT_EQ(all.substr(0, all.find("\r\n", all.find("\r\n") + 2) + 2),
            "host,file,title,day,posts\r\n/srv/kest/BBS,FIDOCHAT,FidoChat echo,2024-06-07,2\r\n");
  // One row per host, area and day with posts: 84 + 84 + 21 + 2 + 2, and the header.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 1 + 84 + 84 + 21 + 2 + 2);

  // The CSV starts on the --since date itself: three days, each with 12 - 11 = 1 post from the
  // last week of OLDNEWS. The title contains quotes, so the field is quoted and the inner quotes
  // are doubled.
  result = RunHistory({"history.db", "--csv=picked.csv", "--area", "oldnews", "--network", "2",
                       "--since", "2024-06-13", "--host", kHostA},
                      f.dir);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(ReadBytes(f.dir / "picked.csv"),
            "host,file,title,day,posts\r\n"
            "/srv/kest/BBS,OLDNEWS,\"Old <news> & \"\"views\"\"\",2024-06-13,1\r\n"
            "/srv/kest/BBS,OLDNEWS,\"Old <news> & \"\"views\"\"\",2024-06-14,1\r\n"
            "/srv/kest/BBS,OLDNEWS,\"Old <news> & \"\"views\"\"\",2024-06-15,1\r\n");
}

TEST(HistoryView, BadOptionsAndUnusableDatabasesAreNamed) {
  Fixture f;
  WriteBytes(f.dir / "garbage.db", std::string(8192, '\x5a'));
  {
    // The inner scope closes this database before the snapshot is taken, so no open handle can
    // change its files while the cases run.
    Database newer((f.dir / "newer.db").string(), OpenMode::kReadWriteCreate);
    newer.Execute("PRAGMA user_version = 7");
  }
  const std::vector<std::string> before = DirectoryState(f.dir);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 1 goes with a command line that cannot be used, status 2 with a database or output path
  // that fails once the program turns to it. Messages are matched as substrings, since the full
  // paths begin with a random directory.
  const Case cases[] = {
      {{}, 1, "name the history database"},
      {{"history.db", "--weeks", "0"}, 1, "--weeks takes a whole number from 1 to 520: 0"},
      {{"history.db", "--weeks=12x"}, 1, "--weeks takes a whole number"},
      {{"history.db", "--network", "40000"}, 1, "--network takes a network number"},
      {{"history.db", "--since", "2024-02-30"},
       1,
       "--since takes a date as YYYY-MM-DD: 2024-02-30"},
      {{"history.db", "--area"}, 1, "option --area needs a value"},
      {{"history.db", "--colour"}, 1, "unknown option --colour"},
      {{"history.db", "--weeks", "3", "--weeks", "4"}, 1, "option --weeks is given twice"},
      {{"history.db", "other.db"}, 1, "one history database only: other.db"},
      {{"history.db", "--csv", "x", "--html", "./x"}, 1, "name the same file"},
      {{"history.db", "--csv", "history.db"}, 1, "names the history database itself"},
      {{"missing.db"}, 2, "/h/missing.db: unable to open database file"},
      {{"garbage.db"}, 2, "/h/garbage.db: file is not a database"},
      {{"newer.db"}, 2, "/h/newer.db: the run history has schema version 7, newer than"},
      {{"history.db", "--host", "/srv/none"}, 2, "/h/history.db: holds no run of /srv/none"},
      {{"history.db", "--csv", "no/such/dir/out.csv"}, 2, "/h/no/such/dir/out.csv: "},
  };
  for (const Case& c : cases) {
    const RunResult result = RunHistory(c.args, f.dir);
    EXPECT_EQ(result.exit_status, c.status) << ::testing::PrintToString(c.args);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("pexor-history: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
  // This covers more than history.db: trying to open missing.db must not create it, and the
  // refused runs must leave no output file x behind.
  EXPECT_EQ(DirectoryState(f.dir), before);
}

TEST(HistoryView, TheDatabaseIsOnlyRead) {
  Fixture f;
  // As a user who may not write the database or its directory, as well as the owner.
  fs::permissions(f.dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  const std::vector<std::string> before = DirectoryState(f.dir);
  // Makes sure a write-ahead log is there to be disturbed: SQLite normally folds it into the
  // database and deletes it when the last connection closes, a change the comparison below would
  // show. Entries carry a hash after the name, hence the prefix match.
  ASSERT_NE(
      std::find_if(before.begin(), before.end(),
                   [](const std::string& entry) { return entry.rfind("history.db-wal", 0) == 0; }),
      before.end());
  for (bool as_nobody : {false, true}) {
    // Switching to uid 65534 needs root, so for other users only the first pass runs.
    if (as_nobody && !RunningAsRoot())
      continue;
    const RunResult view = RunHistory({"history.db"}, f.dir, "LC_ALL=C", as_nobody);
    EXPECT_EQ(view.exit_status, 0) << view.err;
    EXPECT_NE(view.out.find("4 areas, 1120 posts"), std::string::npos) << view.out;
    EXPECT_EQ(DirectoryState(f.dir), before);
  }
}
TEST(HistoryView, ThePageLoadsOfflineAndDrawsItsCharts) {
  Fixture f;
  const RunResult result = RunHistory({"history.db", "--html", "trend.html"}, f.dir);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::string page = ReadBytes(f.dir / "trend.html");
  EXPECT_NE(page.find("Old &lt;news&gt; &amp; &quot;views&quot;"), std::string::npos);
  EXPECT_EQ(page.find("<news>"), std::string::npos);
  // Busiest first (ties by file name), the falling and quiet areas listed as fading.
  const auto at = [&page](const std::string& text) { return page.find(text); };
  EXPECT_LT(at("<h3>General \u2014"), at("<h3>OLDNEWS \u2014"));
  EXPECT_LT(at("<h3>OLDNEWS \u2014"), at("<h3>QUIET \u2014"));
  EXPECT_LT(at("<h3>QUIET \u2014"), at("<h3>FIDOCHAT \u2014"));
  // Only the part between the two ids is searched, because the area names occur again in the
  // headings of the charts.
  const std::string fading =
      page.substr(at("id=\"fading\""), at("id=\"areas\"") - at("id=\"fading\""));
  EXPECT_LT(fading.find("OLDNEWS"), fading.find("QUIET"));
  EXPECT_EQ(fading.find("General"), std::string::npos);
  // The bare word covers the addresses of scripts, styles, images and fonts alike, and it also
  // rules out an SVG namespace attribute.
  EXPECT_EQ(page.find("http"), std::string::npos);

  ChildRequest browser;
  // Unlike the page and the captures, the screenshot lies outside the temporary tree and so
  // outlives the test.
  const fs::path screenshot = fs::path(PEXOR_BUILD_DIR) / "history-page.png";
  browser.argv = {"/usr/bin/python3", PEXOR_SOURCE_DIR "/tests/browser/check_history_page.py",
                  (f.dir / "trend.html").string(), "4", screenshot.string()};
  // No bytecode cache beside the scripts in the source tree.
  browser.environment = {"PATH=/usr/bin:/bin", "HOME=" + f.tree.path().string(), "LC_ALL=C.UTF-8",
                         "PYTHONDONTWRITEBYTECODE=1"};
  browser.stdout_path = (f.tree.path() / "browser-out").string();
  browser.stderr_path = (f.tree.path() / "browser-err").string();
  browser.timeout_seconds = 180;
  const ChildOutcome outcome = RunChild(browser);
  EXPECT_TRUE(outcome.exited && outcome.exit_status == 0)
      << ReadBytes(browser.stdout_path) << ReadBytes(browser.stderr_path);
  EXPECT_EQ(ReadBytes(browser.stdout_path), "");
  EXPECT_TRUE(fs::exists(screenshot));
}

}  // namespace
}  // namespace pexor::testing
