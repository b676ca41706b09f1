// The Windows file calls: shared opens, the system's reasons worded as on Linux, appends
// at the end whoever else appends.
#include <gtest/gtest.h>

#include <string>

#include "platform/errors.hpp"
#include "platform/file_entries.hpp"
#include "platform/host_file.hpp"
#include "platform/win32/wide_text.hpp"
#include "support/temp_tree.hpp"

namespace pexor {
namespace {

using testing::ScratchTree;

constexpr OpenRequest kRead{FileAccess::kRead, false, false, false};
// The first flag lets an open create a missing file, which the test of UTF-8 names relies on.
constexpr OpenRequest kBinary{FileAccess::kReadWrite, true, false, false};
// With the last flag set, plain Write calls go to the end of the file, even after another handle
// has made it longer.
constexpr OpenRequest kAppend{FileAccess::kReadWrite, true, false, true};

// TryOpen hands a refusal back in its result instead of throwing it. The reason is returned, and
// absent tells a missing entry from one that exists but cannot be opened.
std::string OpenRefusal(const std::string& path, const OpenRequest& request, bool* absent) {
  OpenAttempt attempt = HostFile::TryOpen(path, request, "THE.NAME");
  EXPECT_FALSE(attempt.file.IsOpen());
  *absent = attempt.absent;
  return attempt.reason;
}

TEST(Win32Files, RefusalsAreWordedAsOnLinux) {
  ScratchTree tree;
  tree.Dir("dir");
  bool absent = false;
  EXPECT_EQ(OpenRefusal((tree / "missing").string(), kRead, &absent), "No such file or directory");
  EXPECT_TRUE(absent);
  // Here the parent directory is missing. Windows has a separate error code for that, but the
  // wording and the absent flag must match those of a missing file.
  EXPECT_EQ(OpenRefusal((tree / "gone" / "x").string(), kBinary, &absent),
            "No such file or directory");
  EXPECT_TRUE(absent);
  EXPECT_EQ(OpenRefusal((tree / "dir").string(), kBinary, &absent), "it is a directory");
  EXPECT_FALSE(absent);
  EXPECT_EQ(OpenRefusal((tree / "dir").string(), kRead, &absent), "it is a directory");
  const EntryInfo missing = ExamineEntry((tree / "missing").string());
  EXPECT_EQ(missing.kind, EntryKind::kMissing);
  EXPECT_TRUE(missing.absent);
  EXPECT_EQ(missing.reason, "No such file or directory");
  EXPECT_EQ(ExamineEntry((tree / "dir").string()).kind, EntryKind::kDirectory);
}

TEST(Win32Files, OpensAreSharedForReadingWritingAndDeleting) {
  ScratchTree tree;
  const std::string path = tree.Write("PEXOR.REP", "report").string();
  HostFile first = HostFile::Open(path, kBinary, "PEXOR.REP");
  HostFile second = HostFile::Open(path, kAppend, "PEXOR.REP");
  // The length at the time of the open, before the other handle appends.
  EXPECT_EQ(first.OpenedLength(), 6);
  second.Append(" more");
  char text[16] = {};
  // The 6 bytes of "report" and the 5 just appended through the other handle; the rest of the
  // 16-byte buffer is not filled.
  EXPECT_EQ(first.ReadAt(0, text, sizeof text), 11u);
  EXPECT_EQ(std::string(text, 11), "report more");
  // Another node may post and delete the report while this one still has it open.
  EXPECT_EQ(RemoveEntry(path), std::nullopt);
  first.Close();
  second.Close();
  // Checked only after both handles are closed, because the name may stay visible on Windows until
  // then.
  EXPECT_FALSE(tree.Has("PEXOR.REP"));
}

TEST(Win32Files, AppendsLandAtTheEndAndCanBeCutBack) {
  ScratchTree tree;
  const std::string path = tree.Write("LOCAL.NET", "head").string();
  HostFile ours = HostFile::Open(path, kAppend, "LOCAL.NET");
  HostFile theirs = HostFile::Open(path, kBinary, "LOCAL.NET");
  ours.Write("-a");
  theirs.Append("-b");  // a handle opened without appending still appends here
  ours.Write("-c");
  EXPECT_EQ(ScratchTree::ReadFile(path), "head-a-b-c");
  // Only this handle's own "-a" and "-c" are counted, not the "-b" written through the other one.
  EXPECT_EQ(ours.BytesWritten(), 4);
  // A failed posting cuts the file back to where it was, through the appending handle.
  ours.Truncate(4);
  // The cut goes by position and not by writer: of the 10 bytes, the other handle's "-b" goes too.
  EXPECT_EQ(ours.Length(), 4);
  ours.Close();
  theirs.Close();
  EXPECT_EQ(ScratchTree::ReadFile(path), "head");
}

TEST(Win32Files, ReadingAndWritingAtAnOffsetLeaveTheFilePosition) {
  ScratchTree tree;
  const std::string path = tree.Write("AREA.DAT", "0123456789").string();
  HostFile file = HostFile::Open(path, kBinary, "AREA.DAT");
  char byte[2] = {};
  // Moves the file position to 1, where the second Read must go on.
  ASSERT_EQ(file.Read(byte, 1), 1u);
  char window[4] = {};
  EXPECT_EQ(file.ReadAt(6, window, sizeof window), 4u);
  EXPECT_EQ(std::string(window, 4), "6789");
  // Starting past the end gives a count of zero, not an error.
  EXPECT_EQ(file.ReadAt(20, window, sizeof window), 0u);
  file.WriteAt(8, "xy");
  // On a synchronous Windows handle, a transfer at a given offset also moves the file position.
  // Left as it was after WriteAt, the position would be 10, the end of the file, and this read
  // would get nothing.
  ASSERT_EQ(file.Read(byte, 1), 1u);
  EXPECT_EQ(byte[0], '1');
  file.Close();
  EXPECT_EQ(ScratchTree::ReadFile(path), "01234567xy");
}

TEST(Win32Files, NamesAreUtf8AndHostBytesCp437) {
  EXPECT_EQ(win32::Widen("\xC3\xBC"), L"\u00FC");  // UTF-8
  // A lone 0x81 is not valid UTF-8, so the byte is taken as CP437 instead.
  EXPECT_EQ(win32::Widen("\x81"), L"\u00FC");      // the same letter in CP437
  // Narrowing gives UTF-8 and not CP437: two bytes for the letter and three for the line-drawing
  // character.
  EXPECT_EQ(win32::Narrow(L"\u00FC\u2502"), "\xC3\xBC\xE2\x94\x82");
  ScratchTree tree;
  const std::string path = tree.Root().string() + "/Gr\xC3\xBC\xC3\x9F.TXT";
  HostFile file = HostFile::Open(path, kBinary, "GRUSS.TXT");
  file.Close();
  // The entry's name comes from the path, in the same UTF-8 bytes; the plain name given to Open
  // does not reach the directory.
  EXPECT_EQ(ReadDirectoryNames(tree.Root().string()),
            std::optional<std::vector<std::string>>({"Gr\xC3\xBC\xC3\x9F.TXT"}));
}

}  // namespace
}  // namespace pexor
