/*
 * Runs HostFile against real entries and devices of a POSIX system: kinds it must refuse, writes
 * that fail, and reads at an offset. Entries are made in a scratch tree, opened through
 * HostFile::Open, and the outcome is read from the returned counts or from the fields of the
 * thrown FileError.
 */
#include "platform/host_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "platform/process.hpp"
#include "support/posix_fixtures.hpp"
#include "support/temp_tree.hpp"

namespace pexor {
namespace {

using testing::ScratchTree;

// Gives the reason of the FileError thrown by Open, or an empty string when the open succeeds, so
// a search for an expected word fails in both wrong cases.
std::string OpenRefusal(const std::string& path, const OpenRequest& request) {
  try {
    HostFile::Open(path, request, "THE.NAME");
  } catch (const FileError& error) {
    // The error carries the caller's name for the file, not the host path.
    EXPECT_EQ(error.name(), "THE.NAME");
    return error.reason();
  }
  return "";
}

TEST(HostFile, DirectoriesFifosAndSocketsAreRefusedBeforeTheyAreOpened) {
  ScratchTree tree;
  tree.Dir("dir");
  testing::MakeFifo(tree / "fifo");  // no writer: a plain open for reading would hang
  testing::BoundSocket socket(tree / "sock");
  const struct {
    const char* entry;
    const char* reason;
  } cases[] = {{"dir", "directory"}, {"fifo", "FIFO"}, {"sock", "socket"}};
  for (const auto& c : cases) {
    for (const OpenRequest& request : {OpenRequest{FileAccess::kRead, false, false, false},
                                       OpenRequest{FileAccess::kWrite, true, true, false},
                                       OpenRequest{FileAccess::kReadWrite, true, false, true}}) {
      EXPECT_NE(OpenRefusal((tree / c.entry).string(), request).find(c.reason), std::string::npos)
          << c.entry;
    }
  }
  EXPECT_NE(OpenRefusal((tree / "missing").string(), {}).find("No such file"), std::string::npos);
}

TEST(HostFile, CharacterDevicesOpenAndTheirFailuresAreReported) {
  HostFile null = HostFile::Open("/dev/null", {FileAccess::kReadWrite, false, false, false}, "NUL");
  char byte = 0;
  EXPECT_EQ(null.Read(&byte, 1), 0u);
  EXPECT_FALSE(null.IsRegular());
  null.Close();

  // /dev/full opens normally and fails writes with ENOSPC, so the error has to come from the
  // append.
  HostFile full = HostFile::Open("/dev/full", {FileAccess::kWrite, false, false, false}, "FULL");
  try {
    full.Append("data");
    FAIL();
  } catch (const FileError& error) {
    EXPECT_EQ(error.operation(), "write");
    EXPECT_NE(error.reason().find("No space"), std::string::npos);
  }
}

TEST(HostFile, AShortWriteIsFinishedOrRefusedNeverLeftSilentlyShort) {
  // A write beyond the size limit raises SIGXFSZ, which by default ends the process, so this must
  // come before the limit is set.
  IgnoreWriteSignals();
  ScratchTree tree;
  HostFile file =
      HostFile::Open((tree / "f").string(), {FileAccess::kWrite, true, true, false}, "F");
  std::vector<std::size_t> writes;
  file.ObserveWrites([&writes](std::size_t bytes) { writes.push_back(bytes); });
  {
    testing::ScopedFileSizeLimit limit(10);
    EXPECT_THROW(file.Write(std::string(25, 'x')), FileError);
  }
  EXPECT_EQ(file.BytesWritten(), 10);
  // The observer sees the bytes asked for in each attempt: 25, of which 10 fit under the limit,
  // then the remaining 15, which fail.
  EXPECT_EQ(writes, (std::vector<std::size_t>{25, 15}));
  EXPECT_EQ(file.Length(), 10);
  file.Truncate(4);
  EXPECT_EQ(file.Length(), 4);
  file.Close();
}

TEST(HostFile, ReadAtFillsTheBufferUntilTheEndOfTheFile) {
  ScratchTree tree;
  tree.Write("f", "0123456789");
  HostFile file = HostFile::Open((tree / "f").string(), {}, "F");
  std::string buffer(8, '\0');
  // Only 4 of the 10 bytes lie from offset 6 on, so a short count means the end of the file and is
  // no error.
  EXPECT_EQ(file.ReadAt(6, buffer.data(), buffer.size()), 4u);
  EXPECT_EQ(buffer.substr(0, 4), "6789");
  EXPECT_EQ(file.ReadAt(100, buffer.data(), buffer.size()), 0u);
  EXPECT_THROW(file.ReadAt(-1, buffer.data(), 1), FileError);
}

}  // namespace
}  // namespace pexor
