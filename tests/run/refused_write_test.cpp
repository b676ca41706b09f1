// Runs whose writes the system refuses: no space left, a file-size limit, directories
// and files the user may not write. Each must stop with exit 2 and a line naming the
// file, lose nothing, and leave a pending report from an earlier day posted whole or
// still pending.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/child_process.hpp"
#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

using ::testing::HasSubstr;

// Yesterday's report waits to be posted; the spool already holds two entries.
std::vector<std::string> PendingHost(int areas) {
  return {"--areas",          std::to_string(areas), "--networks", "2",
          "--pending-report", "2024-06-14",          "--spool",    "1500"};
}

std::string Refusal(std::string_view operation, std::string_view name) {
  return "*** Error - unable to " + std::string(operation) + " " + std::string(name) + ": ";
}

void ExpectRefusedAndNothingLost(const RunResult& run, const std::string& refusal,
                                 const TreeImage& before, const PostingState& posting_before,
                                 const Host& host) {
  EXPECT_TRUE(NoCrashReport(run));
  EXPECT_EQ(run.exit_status, 2) << run.err;
  EXPECT_THAT(run.err, HasSubstr(refusal));
  EXPECT_EQ(ChangedEntries(before, ImageOf(host.drive()), kRunOutputs), std::vector<std::string>{});
  if (posting_before.pending) {
    EXPECT_TRUE(PostedWholeOrStillPending(posting_before, PostingStateOf(host)));
  }
}

TEST(RefusedWrite, NoSpaceLeftForTheReportTheWorkFileThePendingReportOrTheSpool) {
  struct Case {
    const char* full;  // relative to the main directory, a link to /dev/full
    const char* refusal;
  } cases[] = {
      {"pexor.txt", "C:\\BBS\\pexor.txt"},
      {"WORK/pexor.sor", "C:\\BBS\\WORK\\pexor.sor"},
      {"DATA/LOCAL.NET", "C:\\BBS\\DATA\\LOCAL.NET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    Host host(PendingHost(4));
    fs::remove(host.main_dir() / c.full);
    fs::create_symlink("/dev/full", host.main_dir() / c.full);
    const TreeImage before = ImageOf(host.drive());
    const PostingState posting = PostingStateOf(host);
    const RunResult run = host.Run(kArgs);
    ExpectRefusedAndNothingLost(run, Refusal("write", c.refusal), before, posting, host);
  }

  // A pending report on a full disk: this run's report is complete all the same.
  Host host({"--areas", "4", "--networks", "2"});
  fs::create_symlink("/dev/full", host.data_dir() / "PEXOR.REP");
  const TreeImage before = ImageOf(host.drive());
  const RunResult run = host.Run(kArgs);
  ExpectRefusedAndNothingLost(run, Refusal("write", "C:\\BBS\\DATA\\PEXOR.REP"), before, {}, host);
  const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
  EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");
}

TEST(RefusedWrite, FileSizeLimitBelowTheReportCutsTheAppendBack) {
  // 10 areas: the work file (800 bytes) fits in two blocks, the report with its title
  // block and heading does not.
  Host host(PendingHost(10));
  fs::remove(host.data_dir() / "LOCAL.NET");  // the posting fits too
  const TreeImage before = ImageOf(host.drive());
  const PostingState posting = PostingStateOf(host);
  const RunResult run = RunWithFileSizeLimit(host, 2, kArgs);
  ExpectRefusedAndNothingLost(run, Refusal("write", "C:\\BBS\\PEXOR.TXT"), before, posting, host);
  // The ordered lines were taken back; the unsorted ones stay for a later look.
  const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
  EXPECT_EQ(report.substr(report.size() - 80, 20), "Message or File Area");
  EXPECT_EQ(ReadBytes(host.work_dir() / "pexor.sor").size(), 10u * 80);
}

TEST(RefusedWrite, FileSizeLimitBelowThePendingReportKeepsItAsItWas) {
  // Today's pending report (about 400 bytes) and this run's (about 650) do not both
  // fit in two blocks; the report itself does.
  Host host({"--areas", "5", "--networks", "2", "--pending-report", "2024-06-15"});
  const std::string pending = ReadBytes(host.data_dir() / "PEXOR.REP");
  ASSERT_LT(pending.size(), 512u);
  const TreeImage before = ImageOf(host.drive());
  const RunResult run = RunWithFileSizeLimit(host, 2, kArgs);
  ExpectRefusedAndNothingLost(run, Refusal("write", "C:\\BBS\\DATA\\PEXOR.REP"), before, {}, host);
  EXPECT_EQ(ReadBytes(host.data_dir() / "PEXOR.REP"), pending);
  const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
  EXPECT_GT(pending.size() + report.size(), 1024u);
  EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");
}

TEST(RefusedWrite, PostingPastTheFileSizeLimitKeepsTheReportPending) {
  // The spool (1500 bytes) has room for the header, not for the text behind it; a spool
  // already at the limit takes nothing at all.
  for (const char* spool : {"1500", "2048"}) {
    SCOPED_TRACE(spool);
    Host host(
        {"--areas", "2", "--networks", "2", "--pending-report", "2024-06-14", "--spool", spool});
    const TreeImage before = ImageOf(host.drive());
    const PostingState posting = PostingStateOf(host);
    ASSERT_GT(posting.spool.size() + 582 + posting.pending->size(), 2048u);
    const RunResult run = RunWithFileSizeLimit(host, 4, kArgs);
    ExpectRefusedAndNothingLost(run, Refusal("write", "C:\\BBS\\DATA\\LOCAL.NET"), before, posting,
                                host);
    EXPECT_EQ(PostingStateOf(host).spool, posting.spool);
  }
}

TEST(RefusedWrite, DirectoriesAndFilesTheUserMayNotWrite) {
  struct Case {
    const char* locked;  // relative to the main directory; "" is the main directory itself
    const char* refusal;
    bool posting_untouched;  // the pending report and the spool exactly as they were
  } cases[] = {
      {"", "PEXOR1.LOG", true},  // the report directory holds the run marker, made first
      {"pexor.txt", "C:\\BBS\\pexor.txt", false},
      {"WORK", "C:\\BBS\\WORK\\pexor.sor", false},
      // The spool may be written, yet the pending report could not be removed once
      // posted: it is not posted at all.
      {"DATA", "C:\\BBS\\DATA\\PEXOR.REP", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locked);
    Host host(PendingHost(4));
    WriteBytes(host.main_dir() / "pexor.txt", "an earlier report\r\n");
    OpenToEveryone(host.drive());
    const fs::path locked = host.main_dir() / c.locked;
    fs::permissions(locked,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const TreeImage before = ImageOf(host.drive());
    const PostingState posting = PostingStateOf(host);
    // Root writes anyway, so root runs it as another user; anyone else as themselves.
    RunOptions options;
    options.as_nobody = RunningAsRoot();
    const RunResult run = host.Run(kArgs, options);
    const std::string operation = std::string(c.locked) == "DATA" ? "post" : "open";
    ExpectRefusedAndNothingLost(run, Refusal(operation, c.refusal), before, posting, host);
    EXPECT_THAT(run.err, HasSubstr("Permission denied"));
    if (c.posting_untouched) {
      const PostingState after = PostingStateOf(host);
      EXPECT_EQ(after.pending, posting.pending);
      EXPECT_TRUE(after.spool == posting.spool) << "the spool changed";
    }
    if (std::string(c.locked).empty()) {
      EXPECT_EQ(ChangedEntries(before, ImageOf(host.drive()), {"bin", "bin/pexor"}),
                std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace pexor::testing
