#include "common/append_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/open_file.hpp"
#include "platform/errors.hpp"
#include "platform/process.hpp"
#include "support/channel_fixture.hpp"
#include "support/posix_fixtures.hpp"

namespace pexor {
namespace {

namespace fs = std::filesystem;

class AppendFileTest : public testing::ChannelTest {
 protected:
  // The sizes of the write(2) calls made on one channel.
  std::vector<std::size_t> WritesOn(std::int16_t channel) {
    std::vector<std::size_t> sizes;
    for (const auto& [on, bytes] : writes_) {
      if (on == channel)
        sizes.push_back(bytes);
    }
    return sizes;
  }
  void ObserveWrites() {
    channels_.ObserveWrites(
        [this](std::int16_t channel, std::size_t bytes) { writes_.emplace_back(channel, bytes); });
  }

  std::vector<std::pair<std::int16_t, std::size_t>> writes_;
};

TEST_F(AppendFileTest, OpensBothAsBinaryOnTheLowestFreeChannelsAndClosesThem) {
  Write("pexor.txt", "report\r\n");
  Write("PEXOR.REP", "earlier\r\n");
  Write("other", "x");
  channels_.OpenTraceLog("PEXOR1.LOG");
  OpenFile(channels_, "other", "INPUT", "READ", 1, 0);
  OpenFile(channels_, "other", "INPUT", "READ", 3, 0);
  AppendFile(channels_, "PEXOR.TXT", "pexor.rep");
  EXPECT_EQ(Read("PEXOR.REP"), "earlier\r\nreport\r\n");
  EXPECT_EQ(Read("pexor.txt"), "report\r\n");
  EXPECT_FALSE(channels_.IsOpen(2));
  EXPECT_FALSE(channels_.IsOpen(4));
  EXPECT_EQ(Read("PEXOR1.LOG"),
            "other,INPUT,READ,1,0\r\nother,INPUT,READ,3,0\r\n"
            "PEXOR.TXT,BINARY,,2,0\r\npexor.rep,BINARY,,4,0\r\n");
}

TEST_F(AppendFileTest, WritesTheSourceInOneWriteUpToAMebibyteElseInMebibyteBlocks) {
  const struct {
    std::size_t source;
    std::vector<std::size_t> writes;
  } cases[] = {
      {0, {}},
      {2500, {2500}},
      {kAppendBlockSize, {kAppendBlockSize}},
      {2 * kAppendBlockSize + 7, {kAppendBlockSize, kAppendBlockSize, 7}},
  };
  ObserveWrites();
  for (const auto& c : cases) {
    std::string content(c.source, 'x');
    for (std::size_t i = 0; i < content.size(); i += 4093)
      content[i] = static_cast<char>(i % 251);
    Write("src.bin", content);
    Write("dst.bin", "head");
    writes_.clear();
    AppendFile(channels_, "src.bin", "dst.bin");
    EXPECT_EQ(WritesOn(2), c.writes) << c.source;
    EXPECT_EQ(Read("dst.bin"), "head" + content) << c.source;
  }
}

TEST_F(AppendFileTest, AbsentFilesAreCreatedEmpty) {
  AppendFile(channels_, "none.txt", "new.rep");
  EXPECT_EQ(Read("none.txt"), "");
  EXPECT_EQ(Read("new.rep"), "");
  Write("src.txt", "abc");
  AppendFile(channels_, "SRC.TXT", "src.txt");  // onto itself: the length is fixed first
  EXPECT_EQ(Read("src.txt"), "abcabc");
}

TEST_F(AppendFileTest, AFailedAppendCutsTheDestinationBackToItsOldLength) {
  IgnoreWriteSignals();
  const std::string old(100, 'o');
  Write("spool.net", old);
  Write("big.txt", std::string(kAppendBlockSize + 500, 'b'));
  Write("small.txt", std::string(900, 's'));
  ObserveWrites();
  {
    // The first block is cut short by the limit, the next write is refused.
    testing::ScopedFileSizeLimit limit(500);
    EXPECT_THROW(AppendFile(channels_, "big.txt", "spool.net"), FileError);
    EXPECT_THROW(AppendFile(channels_, "small.txt", "spool.net"), FileError);
  }
  EXPECT_EQ(Read("spool.net"), old);
  EXPECT_EQ(WritesOn(2),
            (std::vector<std::size_t>{kAppendBlockSize, kAppendBlockSize - 400, 900, 500}));
  EXPECT_EQ(channels_.LowestFree(), 1);  // both channels closed on the way out
}

TEST_F(AppendFileTest, ADeviceThatRefusesTheAppendIsLeftAsItIs) {
  Write("pexor.txt", "report");
  fs::create_symlink("/dev/full", tree_ / "start/LOCAL.NET");
  try {
    AppendFile(channels_, "pexor.txt", "local.net");
    FAIL();
  } catch (const FileError& error) {
    EXPECT_EQ(error.name(), "local.net");
    EXPECT_EQ(error.operation(), "write");
  }
  EXPECT_EQ(channels_.LowestFree(), 1);
  EXPECT_TRUE(fs::is_symlink(tree_ / "start/LOCAL.NET"));
  EXPECT_EQ(Read("pexor.txt"), "report");
}

TEST_F(AppendFileTest, CutBackLeavesAFileThatSomeoneElseAppendedTo) {
  Write("shared.rep", "0123");
  OpenFile(channels_, "shared.rep", "BINARY", "", 1, 0);
  const std::int64_t written = channels_.BytesWritten(1);
  channels_.Append(1, "mine");
  channels_.CutBack(1, 4, written);
  EXPECT_EQ(Read("shared.rep"), "0123");

  channels_.Append(1, "mine");
  {
    std::ofstream other(tree_ / "start/shared.rep", std::ios::app | std::ios::binary);
    other << "theirs";
  }
  channels_.CutBack(1, 4, written + 4);
  EXPECT_EQ(Read("shared.rep"), "0123minetheirs");
}

}  // namespace
}  // namespace pexor
