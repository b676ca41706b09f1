// The read-ahead of message bases changes nothing a run shows or leaves behind: the
// same host run with it off, with a small window and with the default gives the same
// exit status, standard output and error, files and run-marker trace, whatever stands
// where a base is expected.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

constexpr int kNoHang = 60;  // seconds; a run of these hosts takes a fraction of one

struct Outcome {
  RunResult run;
  TreeImage tree;
};

// The marker log is removed at a clean end; a link in its place keeps what was written
// through it in a file beside the main directory.
void KeepTrace(Host& host) {
  fs::create_symlink("../trace.txt", host.main_dir() / "PEXOR1.LOG");
}

// The spool with every entry's RandomTag (drawn afresh by each posting) zeroed.
std::string WithoutRandomTags(std::string spool) {
  constexpr std::size_t kHeader = 582;
  constexpr std::size_t kRandomTag = 256;
  constexpr std::size_t kTextLength = 482;
  for (std::size_t at = 0; at + kHeader <= spool.size();) {
    spool.replace(at + kRandomTag, 4, 4, '\0');
    std::uint32_t text = 0;
    for (int i = 3; i >= 0; --i)
      text = text << 8 | static_cast<unsigned char>(spool[at + kTextLength + i]);
    at += kHeader + text;
  }
  return spool;
}

// The message bases past their first two pages leave the page cache (where the file
// system lets them), so the run with read-ahead meets reads that have part of their
// bytes at once and wait for the rest.
void DropBases(const Host& host) {
  for (const auto& entry : fs::directory_iterator(host.message_dir())) {
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 8192, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

Outcome RunWithWindow(const std::vector<std::string>& hostgen_args,
                      const std::function<void(Host&)>& prepare,
                      const std::vector<std::string>& args, const char* window) {
  Host host(hostgen_args);
  KeepTrace(host);
  prepare(host);
  RunOptions options;
  options.timeout_seconds = kNoHang;
  if (window)
    options.env.emplace_back("PEXOR_READ_AHEAD", window);
  if (!window || std::string(window) != "0")
    DropBases(host);
  Outcome outcome{host.Run(args, options), {}};
  outcome.tree = ImageOf(host.drive());
  if (const auto spool = outcome.tree.find("BBS/DATA/LOCAL.NET"); spool != outcome.tree.end())
    spool->second = WithoutRandomTags(spool->second);
  return outcome;
}

// The main directory's syspaths.cfg with MessageDir (bytes 280-319) replaced.
void SetMessageDir(Host& host, const std::string& slot) {
  const fs::path file = host.main_dir() / "syspaths.cfg";
  std::string record = ReadBytes(file);
  record.replace(280, 40, (slot + std::string(40, ' ')).substr(0, 40));
  WriteBytes(file, record);
}

TEST(ReadAheadRun, RunsAreTheSameWithAndWithoutIt) {
  const std::vector<std::string> flow = {"1", "NETWORKID=2", "/FLOW"};
  const std::vector<std::string> echo = {"1", "NETWORKID=2", "/ECHOTAG"};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::function<void(Host&)> prepare;
    int exit_status;
  } cases[] = {
      {"absent bases, created by the real open", flow,
       [](Host& host) {
         fs::remove(host.message_dir() / "CHAT1.DAT");
         fs::remove(host.message_dir() / "TECH9.DAT");
       },
       0},
      {"echo tags: an absent base, an empty network file, a missing one", echo,
       [](Host& host) {
         fs::remove(host.message_dir() / "GAME3.DAT");
         WriteBytes(host.message_dir() / "PROG4.NET", "");
         fs::remove(host.message_dir() / "HAM5.NET");
       },
       0},
      {"a base through a link, and a dangling link", flow,
       [](Host& host) {
         fs::rename(host.message_dir() / "GAME3.DAT", host.main_dir() / "elsewhere.dat");
         fs::create_symlink("../elsewhere.dat", host.message_dir() / "GAME3.DAT");
         fs::remove(host.message_dir() / "HAM5.DAT");
         fs::create_symlink("gone.dat", host.message_dir() / "HAM5.DAT");
       },
       0},
      {"a directory named like a base", flow,
       [](Host& host) {
         fs::remove(host.message_dir() / "FILM12.DAT");  // after the stop: never created
         fs::remove(host.message_dir() / "HAM5.DAT");
         fs::create_directory(host.message_dir() / "HAM5.DAT");
       },
       2},
      {"a FIFO named like a base", flow,
       [](Host& host) {
         fs::remove(host.message_dir() / "FILM12.DAT");  // after the stop: never created
         fs::remove(host.message_dir() / "HAM5.DAT");
         MakeFifoAt(host, host.message_dir() / "HAM5.DAT");
       },
       2},
      {"a character device named like a base", flow,
       [](Host& host) {
         fs::remove(host.message_dir() / "FILM12.DAT");  // after the stop: never created
         fs::remove(host.message_dir() / "HAM5.DAT");
         fs::create_symlink("/dev/null", host.message_dir() / "HAM5.DAT");
       },
       0},
      {"a message directory on a drive that cannot be resolved", flow,
       [](Host& host) { SetMessageDir(host, "Q:\\BBS\\MSGS"); }, 2},
      {"a message directory that does not exist", flow,
       [](Host& host) { SetMessageDir(host, "C:\\BBS\\NOWHERE"); }, 2},
  };
  const std::vector<std::string> hostgen_args = {"--areas",          "12",        "--networks", "2",
                                                 "--pending-report", "2024-06-14"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome off = RunWithWindow(hostgen_args, c.prepare, c.args, "0");
    EXPECT_TRUE(NoCrashReport(off.run));
    EXPECT_EQ(off.run.exit_status, c.exit_status) << off.run.err;
    ASSERT_NE(off.tree.find("trace.txt"), off.tree.end());
    for (const char* window : {"2", static_cast<const char*>(nullptr)}) {
      SCOPED_TRACE(window ? std::string("window ") + window : std::string("default window"));
      const Outcome on = RunWithWindow(hostgen_args, c.prepare, c.args, window);
      EXPECT_TRUE(NoCrashReport(on.run));
      EXPECT_EQ(on.run.exit_status, off.run.exit_status);
      EXPECT_EQ(on.run.out, off.run.out);
      EXPECT_EQ(on.run.err, off.run.err);
      EXPECT_EQ(on.tree.at("trace.txt"), off.tree.at("trace.txt"));
      EXPECT_EQ(ChangedEntries(off.tree, on.tree), std::vector<std::string>{});
    }
  }
}

TEST(ReadAheadRun, BasesThatVanishOrShrinkAfterTheirHint) {
  // The first base is large, so the next areas' hints are out while it is scanned;
  // then the fourth base is cut to one record and the third removed. The real opens
  // find them as they are then: the third is created empty, the fourth gives one post.
  // A third base still there after the run was opened before its removal, and the cut
  // may have come late as well: the run outpaced the change.
  Host host({"--areas", "6", "--networks", "1", "--messages", "5-9"});
  const fs::path first = host.message_dir() / "CHAT1.DAT";
  const std::string records = ReadBytes(first);
  std::string content;
  content.reserve((std::size_t{64} << 20) + records.size());
  while (content.size() < (std::size_t{64} << 20))
    content += records;
  WriteBytes(first, content);
  content.clear();
  KeepTrace(host);

  const std::string script =
      "\"$0\" \"$@\" & run=$!; "
      "until grep -q 'MSGS.*DAT' ../trace.txt 2>/dev/null || ! kill -0 $run 2>/dev/null; "
      "do :; done; truncate -s 600 MSGS/PROG4.DAT; rm -f MSGS/GAME3.DAT; wait $run";
  RunOptions options;
  options.timeout_seconds = kNoHang;
  options.env.emplace_back("PEXOR_READ_AHEAD", "8");
  const RunResult run =
      host.RunProgram({"sh", "-c", script, PEXOR_BINARY, "1", "NETWORKID=1"}, options);
  EXPECT_TRUE(NoCrashReport(run));
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
  const std::string trace = ReadBytes(host.drive() / "trace.txt");
  EXPECT_NE(trace.find("C:\\BBS\\MSGS\\GAME3.DAT,RANDOM,READ,2,582\r\n"), std::string::npos);
  EXPECT_NE(trace.find("C:\\BBS\\MSGS\\PROG4.DAT,RANDOM,READ,2,582\r\n"), std::string::npos);
  const bool changed_first = fs::exists(host.message_dir() / "GAME3.DAT");
  RecordProperty("changed_before_the_opens", changed_first ? "yes" : "no");
  if (changed_first) {
    EXPECT_EQ(fs::file_size(host.message_dir() / "GAME3.DAT"), 0u);
    EXPECT_EQ(report.find("Games and Doors"), std::string::npos) << report;
    const std::size_t programming = report.find("Programming");
    ASSERT_NE(programming, std::string::npos) << report;
    EXPECT_EQ(report.substr(programming + 35, 6), "     1") << report;
  }
}

}  // namespace
}  // namespace pexor::testing
