// What a posting finds in the spool of an earlier posting that a kill cut short or
// left whole before the pending report was removed: our cut-short last entry comes
// off and the report is posted whole; one posted whole is not posted again; anything
// else stays as it is, and the report is posted after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/message_header.hpp"
#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"
#include "run/posting_fixtures.hpp"

namespace pexor::testing {
namespace {

// A spool of several hundred entries: its headers take more than one read.
const std::vector<std::string> kHostArgs = {
    "--areas", "2", "--networks", "2", "--pending-report", "2024-06-14", "--spool", "600000"};

// The entry an undisturbed posting of the host's pending report appends. Another
// node and network than the runs under test: their sender fields differ.
std::string EntryOfAnEarlierPosting(const std::string& pending) {
  Host host(kHostArgs);
  if (!pending.empty())
    WriteBytes(host.data_dir() / "PEXOR.REP", pending);
  const std::string before = PostingStateOf(host).spool;
  EXPECT_EQ(host.Run({"2", "NETWORKID=1"}).exit_status, 0);
  return PostingStateOf(host).spool.substr(before.size());
}

TEST(PostingRecovery, CutShortEntryOfOursIsReplacedOnePostedWholeIsNotPostedAgain) {
  constexpr std::size_t kHeader = kMessageHeaderSize;
  for (const std::size_t size : {std::size_t{0}, std::size_t{300'000}}) {
    const std::string pending = size == 0 ? "" : PendingReportOfSize(size);
    const std::string ours = EntryOfAnEarlierPosting(pending);
    std::string other_report = ours;
    other_report[kHeader + 100] ^= 1;  // a text that is not a beginning of this report
    const struct {
      const char* what;
      std::string tail;  // left at the end of the spool
      bool stays;        // false: cut off
      int posted;        // entries the run adds
    } cases[] = {
        {"ours, cut in its text", ours.substr(0, kHeader + 200), false, 1},
        {"ours, cut one byte short", ours.substr(0, ours.size() - 1), false, 1},
        {"ours, cut inside its header", ours.substr(0, 300), false, 1},
        {"ours, posted whole", ours, true, 0},
        {"another program's, cut short", ForeignEntry(1, 5000).substr(0, 700), true, 1},
        {"another program's, cut inside its header", ForeignEntry(3, 500).substr(0, 300), true, 1},
        {"ours, cut short, with another writer's entry after it",
         ours.substr(0, kHeader + 200) + ForeignEntry(2, 300), true, 1},
        {"ours for another report, cut short", other_report.substr(0, kHeader + 200), true, 1},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", report of " + std::to_string(size) + " bytes");
      Host host(kHostArgs);
      if (!pending.empty())
        WriteBytes(host.data_dir() / "PEXOR.REP", pending);
      const PostingState before = PostingStateOf(host);
      WriteBytes(host.data_dir() / "LOCAL.NET", before.spool + c.tail);

      const RunResult run = host.Run(kArgs);
      ASSERT_EQ(run.exit_status, 0) << run.err;
      const PostingState after = PostingStateOf(host);
      const std::string kept = before.spool + (c.stays ? c.tail : "");
      ASSERT_EQ(after.spool.compare(0, kept.size(), kept), 0) << "the spool before it changed";
      const SpoolImage added = ReadSpool(std::string_view(after.spool).substr(kept.size()));
      EXPECT_TRUE(added.whole);
      EXPECT_EQ(added.entries.size(), static_cast<std::size_t>(c.posted));
      EXPECT_EQ(EntriesWithText(added, *before.pending), c.posted);
      EXPECT_EQ(after.pending, ReadBytes(host.main_dir() / "pexor.txt"));
    }
  }
}

}  // namespace
}  // namespace pexor::testing
