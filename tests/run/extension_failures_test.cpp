// The extension outputs when something goes wrong: a target that cannot be written,
// one that names a file of the run, a run that does not complete, a bad option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/child_process.hpp"
#include "run/extension_checks.hpp"
#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

using ::testing::HasSubstr;

const std::vector<std::string> kHostgen = {"--areas",    "5",    "--networks",       "2",
                                           "--messages", "4-40", "--pending-report", "2024-06-14"};
constexpr const char* kSpool = "BBS/DATA/LOCAL.NET";

// The host as a run without the options leaves it, the spool's random tag aside.
void ExpectAsAPlainRun(const Host& host, const TreeImage& plain) {
  const TreeImage tree = ImageOf(host.drive());
  EXPECT_EQ(ChangedEntries(plain, tree, {kSpool, "bin", "bin/pexor"}), std::vector<std::string>{});
  EXPECT_EQ(tree.at(kSpool).size(), plain.at(kSpool).size());
}

TreeImage PlainRunImage() {
  Host plain(kHostgen);
  const RunResult run = plain.Run(kArgs);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  return ImageOf(plain.drive());
}

std::string Refused(const std::string& operation, const fs::path& path, const std::string& reason) {
  return "*** Error - unable to " + operation + " " + path.string() + ": " + reason + " ***\n";
}

TEST(ExtensionFailures, AnUnwritableTargetIsNamedTheRestIsWrittenNothingIsLeftOver) {
  const TreeImage plain = PlainRunImage();
  Host host(kHostgen);
  TempTree published;
  const fs::path pub = published.path();
  fs::create_directories(pub / "locked");
  fs::create_directories(pub / "run.json");
  WriteBytes(pub / "locked/page.html", "earlier page");
  OpenToEveryone(host.drive());
  OpenToEveryone(pub);
  // Read-only for the user the run is: root writes anywhere, so it runs as nobody.
  fs::permissions(pub / "locked", fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
  RunOptions options;
  options.as_nobody = RunningAsRoot();
  const fs::path missing = pub / "missing" / "run.csv";
  const fs::path locked = pub / "locked" / "page.html";
  // Only a regular file is replaced: not a directory, nor a FIFO (nor a device).
  const fs::path directory = pub / "run.json";
  const RunResult run = host.Run({"1", "NETWORKID=2", "--json", directory.string(), "--csv",
                                  missing.string(), "--html", locked.string()},
                                 options);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.err, Refused("write", directory, "it is not a regular file") +
                         Refused("write", missing, "No such file or directory") +
                         Refused("write", locked, "Permission denied"));
  ExpectAsAPlainRun(host, plain);
  EXPECT_EQ(ListTree(pub), (std::vector<std::string>{"locked/", "locked/page.html", "run.json/"}));
  EXPECT_EQ(ReadBytes(locked), "earlier page");

  // Each output on its own: the others are written all the same.
  MakeFifoAt(host, pub / "fifo");
  const RunResult second =
      host.Run({"1", "NETWORKID=2", "--json", (pub / "fifo").string(), "--csv",
                (pub / "run.csv").string(), "--html", (pub / "page.html").string()},
               options);
  EXPECT_EQ(second.exit_status, 2);
  EXPECT_EQ(second.err, Refused("write", pub / "fifo", "it is not a regular file"));
  EXPECT_EQ(ParseCsv(ReadBytes(pub / "run.csv")).size(), 6u);
  EXPECT_TRUE(fs::is_regular_file(pub / "page.html"));
  EXPECT_TRUE(fs::is_fifo(pub / "fifo"));
  EXPECT_EQ(ListTree(pub), (std::vector<std::string>{"fifo", "locked/", "locked/page.html",
                                                     "page.html", "run.csv", "run.json/"}));
}

TEST(ExtensionFailures, AWriteCutShortKeepsTheEarlierFileAndLeavesNoTemporaryOne) {
  // 20 areas: about 2 KiB of report, 8 KiB of JSON and 16 KiB of page.
  std::vector<std::string> hostgen = kHostgen;
  hostgen[1] = "20";
  Host host(hostgen);
  TempTree published;
  const fs::path pub = published.path();
  WriteBytes(pub / "page.html", "earlier page");
  // 12 KiB: room for the report, the spool, the JSON and the CSV, not for the page.
  const RunResult run =
      RunWithFileSizeLimit(host, 24,
                           {"1", "NETWORKID=2", "--html", (pub / "page.html").string(), "--json",
                            (pub / "run.json").string(), "--csv", (pub / "run.csv").string()});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.err, Refused("write", pub / "page.html", "File too large"));
  EXPECT_EQ(ReadBytes(pub / "page.html"), "earlier page");
  EXPECT_EQ(ListDirectory(pub), (std::vector<std::string>{"page.html", "run.csv", "run.json"}));
  EXPECT_NO_THROW(ReadJson(pub / "run.json"));
}

TEST(ExtensionFailures, ALinkedTargetIsReplacedBehindItsLink) {
  Host host(kHostgen);
  TempTree published;
  const fs::path pub = published.path();
  fs::create_directories(pub / "releases");
  WriteBytes(pub / "releases/page.html", "earlier page");
  fs::create_symlink("releases/page.html", pub / "index.html");
  const RunResult run = host.Run({"1", "NETWORKID=2", "--html", (pub / "index.html").string()});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(pub / "index.html"));
  EXPECT_THAT(ReadBytes(pub / "releases/page.html"), HasSubstr("<!DOCTYPE html>"));
  EXPECT_EQ(ListTree(pub),
            (std::vector<std::string>{"index.html", "releases/", "releases/page.html"}));
}

TEST(ExtensionFailures, AnOutputNamingAFileOfTheRunIsRefusedAndTheFileKept) {
  const TreeImage plain = PlainRunImage();
  struct Case {
    const char* target;  // relative to the drive
    const char* left;    // what the drive holds there afterwards, empty: nothing
  } cases[] = {
      {"BBS/pexor.txt", "BBS/pexor.txt"},
      // Another spelling would be found by the host's next look-up in its place.
      {"BBS/PEXOR.TXT", ""},
      {"BBS/DATA/LOCAL.NET", "BBS/DATA/LOCAL.NET"},
      {"BBS/DATA/PEXOR.REP", "BBS/DATA/PEXOR.REP"},
      {"BBS/database.cfg", "BBS/database.cfg"},
      {"BBS/MSGS/CHAT1.DAT", "BBS/MSGS/CHAT1.DAT"},
      // The run-marker log is gone by then; a file there would say the run never ended.
      {"BBS/PEXOR1.LOG", ""},
      {"BBS/WORK/PEXOR.SOR", ""},
      // A link to the report is the report.
      {"pub/link.json", "pub/link.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Host host(kHostgen);
    fs::create_directories(host.drive() / "pub");
    fs::create_symlink(host.main_dir() / "pexor.txt", host.drive() / "pub/link.json");
    const fs::path target = host.drive() / c.target;
    const fs::path csv = host.drive() / "pub/run.csv";
    const RunResult run =
        host.Run({"1", "--json", target.string(), "NETWORKID=2", "--csv", csv.string()});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, Refused("replace", target, "it is a file this run reads or writes"));
    TreeImage tree = ImageOf(host.drive());
    EXPECT_EQ(tree.erase("pub/link.json"), 1u);
    EXPECT_EQ(tree.erase("pub/run.csv"), 1u);
    EXPECT_EQ(tree.erase("pub"), 1u);
    EXPECT_EQ(ChangedEntries(plain, tree, {kSpool}), std::vector<std::string>{});
    EXPECT_EQ(fs::exists(target), std::string(c.left).size() > 0);
  }
}

TEST(ExtensionFailures, ARunEndingWithStatus1Or2WritesNoOutput) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* remove;  // a host file taken away first
    bool directory;      // and a directory put in its place
  } cases[] = {
      {{"1", "/FLOW"}, 1, "", false},
      {{"1", "NETWORKID=2"}, 1, "BBS/database.cfg", false},
      {{"1", "NETWORKID=2"}, 2, "BBS/DATA/networks.lst", false},
      // The last area's base, met after the outputs' thread has started.
      {{"1", "NETWORKID=2"}, 2, "BBS/MSGS/HAM5.DAT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remove);
    Host host(kHostgen);
    if (std::string(c.remove).size() > 0)
      fs::remove(host.drive() / c.remove);
    if (c.directory)
      fs::create_directory(host.drive() / c.remove);
    TempTree published;
    const fs::path pub = published.path();
    for (const char* name : {"run.json", "run.csv", "run.html"})
      WriteBytes(pub / name, std::string("earlier ") + name);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--json", (pub / "run.json").string(), "--csv",
                             (pub / "run.csv").string(), "--html", (pub / "run.html").string()});
    const RunResult run = host.Run(args);
    EXPECT_EQ(run.exit_status, c.status) << run.err;
    EXPECT_EQ(ListDirectory(pub), (std::vector<std::string>{"run.csv", "run.html", "run.json"}));
    for (const char* name : {"run.json", "run.csv", "run.html"})
      EXPECT_EQ(ReadBytes(pub / name), std::string("earlier ") + name);
  }
}

TEST(ExtensionFailures, ABadOptionTouchesNothingHelpAndVersionPrintInEveryMode) {
  Host host(kHostgen);
  const TreeImage before = ImageOf(host.drive());
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // a piece of standard output; empty: none at all
    const char* err;  // the one line of standard error; empty: none
  } cases[] = {
      {{"1", "NETWORKID=2", "--jsno", "x.json"},
       1,
       "",
       "pexor: unknown option \"--jsno\"; --help lists the options\n"},
      {{"1", "NETWORKID=2", "--json"}, 1, "", "pexor: --json needs a file name\n"},
      {{"--dormant-days=ninety", "1", "NETWORKID=2"},
       1,
       "",
       "pexor: --dormant-days takes a whole number from 0 to 36500, not \"ninety\"\n"},
      {{"--json", "a", "1", "NETWORKID=2", "--html", "./a"}, 1, "", nullptr},
      {{"--help"}, 0, "Usage: pexor NODE NETWORKID=N", ""},
      {{"1", "NETWORKID=2", "/ECHOTAG", "/FLOW", "--help", "--json", "x"},
       0,
       "--dormant-days N",
       ""},
      {{"1", "NETWORKID=2", "/MINIMUMAGE", "--version"}, 0, "PEXOR 7.00.01\n", ""},
      {{"--version", "/AVERAGEAGE"}, 0, "PEXOR 7.00.01\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const RunResult run = host.Run(c.args);
    EXPECT_EQ(run.exit_status, c.status);
    if (std::string(c.out).empty())
      EXPECT_EQ(run.out, "");
    else
      EXPECT_THAT(run.out, HasSubstr(c.out));
    if (c.err)
      EXPECT_EQ(run.err, c.err);
    else
      EXPECT_THAT(run.err, HasSubstr("name the same file"));
    EXPECT_EQ(ChangedEntries(before, ImageOf(host.drive())), std::vector<std::string>{});
  }
}

TEST(ExtensionFailures, ARelativeOutputPathLandsInTheStartDirectory) {
  Host host(kHostgen);
  fs::create_directories(host.main_dir() / "web");
  const RunResult run = host.Run(
      {"1", "NETWORKID=2", "--json", "run.json", "--html=web/index.html", "--csv", "../areas.csv"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(host.main_dir() / "run.json"));
  EXPECT_TRUE(fs::is_regular_file(host.main_dir() / "web/index.html"));
  EXPECT_TRUE(fs::is_regular_file(host.drive() / "areas.csv"));
  EXPECT_EQ(TemporaryFilesIn(host.main_dir()), std::vector<std::string>{});
}

}  // namespace
}  // namespace pexor::testing
