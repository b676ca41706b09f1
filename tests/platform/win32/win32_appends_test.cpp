// The nodes' lock and the posting's appends on Windows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/errors.hpp"
#include "platform/file_entries.hpp"
#include "platform/host_file.hpp"
#include "support/temp_tree.hpp"

namespace pexor {
namespace {

using testing::ScratchTree;

constexpr OpenRequest kRead{FileAccess::kRead, false, false, false};
// The last flag stays false here, yet Append must still write at the end.
constexpr OpenRequest kBinary{FileAccess::kReadWrite, true, false, false};

TEST(Win32Appends, TheLockOrdersNodesAndLeavesReadingAndWritingAlone) {
  ScratchTree tree;
  const std::string path = tree.Write("PEXOR.REP", "pending").string();
  HostFile first = HostFile::Open(path, kBinary, "PEXOR.REP");
  ASSERT_TRUE(first.LockExclusive());
  // Another program (or node) still reads and writes the locked file.
  HostFile other = HostFile::Open(path, kBinary, "PEXOR.REP");
  // Exactly the 7 bytes of "pending", with no room for a terminator.
  char text[7] = {};
  EXPECT_EQ(other.ReadAt(0, text, sizeof text), 7u);
  other.Append("+");
  std::atomic<bool> locked{false};
  // The second node makes its own open of the file, because the lock belongs to an open and not to
  // the path.
  std::thread second_node([&] {
    HostFile second = HostFile::Open(path, kBinary, "PEXOR.REP");
    // The flag is set only when the call returns. Still waiting and refused both read as false at
    // first; the check after the join tells them apart.
    locked = second.LockExclusive();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(locked) << "a second node took the lock while the first held it";
  // This has to come before the join: the second node waits for this lock and the join would not
  // return.
  first.Close();  // the lock goes with its open
  second_node.join();
  EXPECT_TRUE(locked);
  other.Close();
  EXPECT_EQ(ScratchTree::ReadFile(path), "pending+");
}

TEST(Win32Appends, AnOpenFileKnowsWhenItsEntryIsGoneOrReplaced) {
  ScratchTree tree;
  const std::string path = tree.Write("PEXOR.REP", "a").string();
  HostFile file = HostFile::Open(path, kRead, "PEXOR.REP");
  EXPECT_TRUE(file.IsEntryAt(path));
  // Another file in the same directory must not match, although it exists and can be opened.
  EXPECT_FALSE(file.IsEntryAt(tree.Write("OTHER.REP", "b").string()));
  // Removed while open: Windows shows the pending deletion (or, with POSIX semantics, no
  // entry at all); wine shows neither, so that case is not asserted here.
  file.Close();
  // The file is closed first, since Windows can keep a deleted name in use until its last handle
  // is closed.
  ASSERT_EQ(RemoveEntry(path), std::nullopt);
  tree.Write("PEXOR.REP", "new");
  HostFile again = HostFile::Open(path, kRead, "PEXOR.REP");
  EXPECT_TRUE(again.IsEntryAt(path));
}

TEST(Win32Appends, AHeadAndAFileGoToTheEndWhole) {
  ScratchTree tree;
  // An empty source, a small one, and one of 3145728 bytes, which is large enough to need care
  // with copying in pieces.
  for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{3} << 20}) {
    std::string text(size, 'r');
    // A letter marks each 4096-byte step ('a' at 0, 'b' at 4096), so a piece lost or put in the
    // wrong order can show in the comparison.
    for (std::size_t i = 0; i < size; i += 4096)
      text[i] = static_cast<char>('a' + i / 4096 % 26);
    const std::string source_path = tree.Write("PEXOR.REP", text).string();
    const std::string spool_path = tree.Write("LOCAL.NET", "earlier").string();
    HostFile source = HostFile::Open(source_path, kRead, "PEXOR.REP");
    HostFile spool = HostFile::Open(spool_path, kBinary, "LOCAL.NET");
    spool.AppendWithFile("HEAD", source, static_cast<std::int64_t>(size));
    // The count covers the 4 bytes of the head and the copied file, not the "earlier" already
    // there: 104 for a source of 100.
    EXPECT_EQ(spool.BytesWritten(), static_cast<std::int64_t>(size + 4));
    spool.Close();
    source.Close();
    // A plain truth check keeps megabytes of text out of the message when the comparison fails.
    EXPECT_TRUE(ScratchTree::ReadFile(spool_path) == "earlierHEAD" + text) << size;
  }
}

TEST(Win32Appends, ASourceShorterThanAskedIsNamed) {
  ScratchTree tree;
  const std::string source_path = tree.Write("PEXOR.REP", "short").string();
  const std::string spool_path = tree.Write("LOCAL.NET", "").string();
  HostFile source = HostFile::Open(source_path, kRead, "PEXOR.REP");
  HostFile spool = HostFile::Open(spool_path, kBinary, "LOCAL.NET");
  try {
    // The source holds 5 bytes and 50 are asked for. The error must name the file that fell short
    // and the read, not the spool being written.
    spool.AppendWithFile("HEAD", source, 50);
    FAIL();
  } catch (const FileError& error) {
    EXPECT_EQ(error.operation(), "read");
    EXPECT_EQ(error.name(), "PEXOR.REP");
  }
}

}  // namespace
}  // namespace pexor
