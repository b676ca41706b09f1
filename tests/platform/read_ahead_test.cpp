/*
 * Checks the read-ahead hint and the two questions about the page cache: which bytes can be read
 * from it now, and whether a range is held there. The hint must leave odd entries alone, so it is
 * tried on links, sockets, devices and a FIFO. The cache tests first read the whole file to bring
 * its pages in, then compare answers at and beyond its end.
 */
#include "platform/read_ahead.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/host_file.hpp"
#include "support/posix_fixtures.hpp"
#include "support/temp_tree.hpp"

namespace pexor {
namespace {

using testing::ScratchTree;
namespace fs = std::filesystem;

TEST(ReadHint, OnlyRegularFilesWithBytesAreHinted) {
  ScratchTree tree;
  tree.Write("base.dat", std::string(3 * 582, 'x'));
  tree.Write("empty.dat", "");
  tree.Dir("dir.dat");
  testing::BoundSocket socket(tree / "socket.dat");
  fs::create_symlink("base.dat", tree / "link.dat");
  // Neither this link's target nor missing.dat exists, so both must give no hint.
  fs::create_symlink("gone.dat", tree / "dangling.dat");
  struct Case {
    std::string path;
    bool hinted;
  } cases[] = {
      {(tree / "base.dat").string(), true},        {(tree / "link.dat").string(), true},
      {(tree / "empty.dat").string(), false},      {(tree / "missing.dat").string(), false},
      {(tree / "dangling.dat").string(), false},   {(tree / "dir.dat").string(), false},
      {(tree / "socket.dat").string(), false},     {"/dev/null", false},
      {(tree / "base.dat/below").string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Every value but kNone counts as a hint; which kind comes back depends on the system and is
    // not checked.
    EXPECT_EQ(HintWillRead(c.path) != ReadHint::kNone, c.hinted);
  }
  // Nothing was created on the way.
  EXPECT_FALSE(tree.Has("missing.dat"));
  // An open that creates files would follow the dangling link and make its target, so the target
  // is checked as well.
  EXPECT_FALSE(tree.Has("gone.dat"));
}

TEST(ReadHint, AFifoIsNeverOpened) {
  ScratchTree tree;
  const fs::path fifo = tree / "base.dat";
  testing::MakeFifo(fifo);
  // A writer waits in its open until some reader opens the FIFO.
  std::atomic<bool> writer_opened{false};
  // A blocking open for writing returns only once the FIFO has a reader, which makes this thread a
  // detector: had the hint opened the FIFO for reading even briefly, writer_opened would turn
  // true.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    writer_opened = true;
    if (fd >= 0)
      ::close(fd);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the writer is waiting
  EXPECT_EQ(HintWillRead(fifo.string()), ReadHint::kNone);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(writer_opened);
  // Lets the writer go.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // The join comes after the non-blocking open above, because without a reader the writer would
  // wait forever.
  writer.join();
  if (reader >= 0)
    ::close(reader);
}

TEST(ReadHint, ACachedReadGivesAPrefixOfTheFile) {
  ScratchTree tree;
  std::string content;
  for (int i = 0; i < 40000; ++i)
    content += static_cast<char>('a' + i % 26);
  tree.Write("base.dat", content);
  HostFile file = HostFile::Open((tree / "base.dat").string(), {}, "BASE.DAT");
  std::string all(content.size(), '\0');
  // Reading everything first gives the page cache a chance to hold the file.
  ASSERT_EQ(file.ReadAt(0, all.data(), all.size()), content.size());
  // What is cached (maybe all, maybe nothing where the system cannot tell) is the
  // file's bytes from the offset on, never more than asked or than the file holds.
  for (std::int64_t offset : {0, 1000, 39990, 40000, 50000}) {
    SCOPED_TRACE(offset);
    // The filler does not occur in the content, so bytes written beyond the returned count would
    // show.
    std::string part(100, '#');
    const std::size_t got = file.ReadCachedAt(offset, part.data(), part.size());
    const std::size_t left =
        offset < 40000 ? std::min<std::size_t>(100, 40000 - static_cast<std::size_t>(offset)) : 0;
    ASSERT_LE(got, left);
    // substr throws when its start is past the end, so offset 50000 is cut to 40000 and gives an
    // empty string.
    EXPECT_EQ(part.substr(0, got), content.substr(std::min<std::size_t>(offset, 40000), got));
    EXPECT_EQ(part.substr(got), std::string(100 - got, '#'));
  }
}

TEST(ReadHint, ARangeIsCachedOnlyWhereTheFileHasEveryPageOfIt) {
  ScratchTree tree;
  const std::int64_t size = 3 * 4096 + 100;
  tree.Write("base.dat", std::string(static_cast<std::size_t>(size), 'x'));
  const int fd = ::open((tree / "base.dat").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::string all(static_cast<std::size_t>(size), '\0');
  ASSERT_EQ(::pread(fd, all.data(), all.size(), 0), size);
  if (!RangeCached(fd, 0, size)) {
    ::close(fd);
    GTEST_SKIP() << "the system does not say what its page cache holds";
  }
  // Pages, not bytes: past the end within the last page counts as cached.
  struct Case {
    // With 4096-byte pages the 12388 bytes take pages 0 to 3, which end at 16384. Offset 12388 is
    // past the last byte but still in page 3, so it counts; 12387 + 5000 = 17387 reaches page 4,
    // which the file does not have. Empty ranges and negative offsets are never cached.
    std::int64_t offset, length;
    bool cached;
  } cases[] = {
      {0, 1, true},    {4095, 2, true},         {size - 1, 1, true},      {100, size - 100, true},
      {size, 1, true}, {size - 1, 5000, false}, {size + 8192, 10, false}, {0, 0, false},
      {-1, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.length));
    EXPECT_EQ(RangeCached(fd, c.offset, c.length), c.cached);
  }
  ::close(fd);
}

}  // namespace
}  // namespace pexor
