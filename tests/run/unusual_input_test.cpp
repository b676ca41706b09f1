// Runs whose input is not an ordinary readable file, or shrinks while it is read: the
// area list, the network list or a message base. Each ends with a clear error or a
// correct report, never a hang, and loses nothing.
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

constexpr int kNoHang = 30;  // seconds; a run of this host takes a fraction of one

enum class Kind { kDirectory, kFifo, kUnreadable };

TEST(UnusualInput, DirectoryFifoOrUnreadableFileInPlaceOfAnInput) {
  struct Case {
    const char* input;  // relative to the main directory
    Kind kind;
    int exit_status;
    const char* message;
  } cases[] = {
      {"database.cfg", Kind::kDirectory, 1, "*** Fatal Error - Unable to locate DATABASE.CFG ***"},
      {"database.cfg", Kind::kFifo, 1, "*** Fatal Error - Unable to locate DATABASE.CFG ***"},
      {"database.cfg", Kind::kUnreadable, 2, "unable to open database.cfg: Permission denied"},
      {"MSGS/CHAT1.DAT", Kind::kDirectory, 2,
       "unable to open C:\\BBS\\MSGS\\CHAT1.DAT: it is a directory"},
      {"MSGS/CHAT1.DAT", Kind::kFifo, 2, "unable to open C:\\BBS\\MSGS\\CHAT1.DAT: it is a FIFO"},
      {"MSGS/CHAT1.DAT", Kind::kUnreadable, 2,
       "unable to open C:\\BBS\\MSGS\\CHAT1.DAT: Permission denied"},
      {"DATA/networks.lst", Kind::kDirectory, 2,
       "unable to open C:\\BBS\\DATA\\networks.lst: it is a directory"},
      {"DATA/networks.lst", Kind::kFifo, 2,
       "unable to open C:\\BBS\\DATA\\networks.lst: it is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " as kind " + std::to_string(static_cast<int>(c.kind)));
    Host host({"--areas", "3", "--networks", "2", "--pending-report", "2024-06-14"});
    const fs::path input = host.main_dir() / c.input;
    switch (c.kind) {
      case Kind::kDirectory:
        fs::remove(input);
        fs::create_directory(input);
        WriteBytes(input / "inside", "a directory with a file in it");
        break;
      case Kind::kFifo:
        fs::remove(input);
        MakeFifoAt(host, input);
        break;
      case Kind::kUnreadable:
        fs::permissions(input, fs::perms::none);
        break;
    }
    // As root, the run is made as another user, who cannot read what root may.
    RunOptions options;
    options.as_nobody = RunningAsRoot();
    options.timeout_seconds = kNoHang;
    if (options.as_nobody)
      OpenToEveryone(host.drive());
    if (c.kind == Kind::kUnreadable)
      fs::permissions(input, fs::perms::none);
    const TreeImage before = ImageOf(host.drive());
    const PostingState posting = PostingStateOf(host);

    const RunResult run = host.Run(kArgs, options);
    EXPECT_TRUE(NoCrashReport(run));
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.message));
    EXPECT_EQ(ChangedEntries(before, ImageOf(host.drive()), kRunOutputs),
              std::vector<std::string>{});
    EXPECT_TRUE(PostedWholeOrStillPending(posting, PostingStateOf(host)));
  }
}

// The area lines of a report, between its heading and its closing empty line.
std::vector<std::string> AreaLinesOf(const std::string& report) {
  std::vector<std::string> lines;
  const std::size_t heading = report.find("Message or File Area");
  std::size_t start = report.find("\r\n", heading) + 2;
  for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    if (end == start)
      break;
    lines.push_back(report.substr(start, end - start));
  }
  return lines;
}

// Runs the binary and, the moment its marker log holds `opens` lines naming a message
// base, cuts `file` to `length` bytes while the run goes on.
RunResult RunAndShrink(Host& host, int opens, const std::string& file, std::size_t length) {
  const std::string script =
      "\"$0\" \"$@\" & run=$!; "
      "until [ \"$(grep -c 'MSGS.*DAT' PEXOR1.LOG 2>/dev/null)\" -ge " +
      std::to_string(opens) +
      " ] || ! kill -0 $run 2>/dev/null; do :; done; "
      "truncate -s " +
      std::to_string(length) + " '" + file + "'; wait $run";
  RunOptions options;
  options.timeout_seconds = kNoHang;
  std::vector<std::string> argv = {"sh", "-c", script, PEXOR_BINARY};
  argv.insert(argv.end(), kArgs.begin(), kArgs.end());
  return host.RunProgram(argv, options);
}

TEST(UnusualInput, MessageBaseShrinkingWhileItIsRead) {
  // 64 MiB of messages posted yesterday, cut to ten once the base is open: the records
  // past the new end read as zero (posted at time 0, so of age 0), while the count
  // stays that of the base as it was opened. A cut before the open gives ten posts.
  Host host({"--areas", "2", "--networks", "2", "--ages", "1=1", "--ages", "2=3"});
  const fs::path base = host.message_dir() / "CHAT1.DAT";
  const std::string record = ReadBytes(base);
  ASSERT_EQ(record.size(), 582u);
  const std::size_t records = (std::size_t{64} << 20) / 582;
  std::string content;
  content.reserve(records * 582);
  for (std::size_t i = 0; i < records; ++i)
    content += record;
  WriteBytes(base, content);
  content.clear();
  const TreeImage before = ImageOf(host.main_dir());

  const RunResult run = RunAndShrink(host, 1, "MSGS/CHAT1.DAT", 10 * 582);
  EXPECT_TRUE(NoCrashReport(run));
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::vector<std::string> lines = AreaLinesOf(ReadBytes(host.main_dir() / "pexor.txt"));
  ASSERT_EQ(lines.size(), 2u);
  const bool chat_first = lines[0].substr(0, 12) == "General Chat";
  const std::string chat = chat_first ? lines[0] : lines[1];
  // The other area is reported as ever, whatever the cut did.
  EXPECT_EQ(chat_first ? lines[1] : lines[0],
            "Sysop Corner                            1        3        3        3.0     0.3");
  const std::string posts = chat.substr(35, 6);
  const std::string max_age = chat.substr(44, 6);
  const std::string min_age = chat.substr(53, 6);
  const std::string average = chat.substr(62, 8);
  EXPECT_EQ(max_age, "     1") << chat;
  if (posts == "    10") {
    // Cut before the open.
    EXPECT_EQ(min_age, "     1") << chat;
    EXPECT_EQ(average, "     1.0") << chat;
  } else {
    EXPECT_EQ(posts, std::to_string(records)) << chat;
    const bool cut_during_the_scan = min_age == "     0";
    RecordProperty("cut_during_the_scan", cut_during_the_scan ? "yes" : "no");
    if (cut_during_the_scan) {
      // The records past the cut that were still to be read count as of age 0.
      EXPECT_LE(std::stod(average), 1.0) << chat;
    } else {
      // Cut after the whole base was read.
      EXPECT_EQ(min_age, "     1") << chat;
      EXPECT_EQ(average, "     1.0") << chat;
    }
  }
  EXPECT_EQ(ReadBytes(base).size(), 5820u);
  EXPECT_EQ(ChangedEntries(before, ImageOf(host.main_dir()),
                           {"pexor.txt", "PEXOR1.LOG", "DATA/PEXOR.REP", "MSGS/CHAT1.DAT"}),
            std::vector<std::string>{});
}

TEST(UnusualInput, AreaListShrinkingWhileItIsRead) {
  // 600 areas, cut to five records while the first base (64 MiB) is scanned: the area
  // records are read a window at a time, so the records of a later window read as zero,
  // which names the base ".DAT" and reports nothing. A run that outpaced the cut reports
  // every area.
  Host host({"--areas", "600", "--networks", "1", "--messages", "1-2"});
  const fs::path base = host.message_dir() / "CHAT1.DAT";
  const std::string records = ReadBytes(base);
  ASSERT_FALSE(records.empty());
  std::string content;
  content.reserve((std::size_t{64} << 20) + records.size());
  while (content.size() < (std::size_t{64} << 20))
    content += records;
  WriteBytes(base, content);
  content.clear();

  const RunResult run = RunAndShrink(host, 1, "database.cfg", 5 * 131);
  EXPECT_TRUE(NoCrashReport(run));
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::string report = ReadBytes(host.main_dir() / "pexor.txt");
  EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");
  const std::vector<std::string> lines = AreaLinesOf(report);
  EXPECT_GE(lines.size(), 5u);
  EXPECT_LE(lines.size(), 600u);
  RecordProperty("cut_during_the_scan", lines.size() < 600 ? "yes" : "no");
  if (lines.size() < 600) {
    // The zero records named the base ".DAT", which the open created empty.
    EXPECT_EQ(ReadBytes(host.message_dir() / ".DAT"), "");
  } else {
    EXPECT_FALSE(fs::exists(host.message_dir() / ".DAT"));
  }
  EXPECT_EQ(fs::file_size(host.main_dir() / "database.cfg"), 5u * 131);
}

}  // namespace
}  // namespace pexor::testing
