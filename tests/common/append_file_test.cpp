#include "common/append_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/open_file.hpp"
#include "platform/errors.hpp"
#include "platform/process.hpp"
#include "support/channel_fixture.hpp"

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

// One write for any size: another writer's append cannot land inside it.
TEST_F(AppendFileTest, WritesTheWholeSourceInOneWrite) {
  const std::size_t kMiB = std::size_t{1} << 20;
  ObserveWrites();
  for (const std::size_t size : {std::size_t{0}, std::size_t{2500}, kMiB, 4 * kMiB + 7}) {
    std::string content(size, 'x');
    for (std::size_t i = 0; i < content.size(); i += 4093)
      content[i] = static_cast<char>(i % 251);
    Write("src.bin", content);
    Write("dst.bin", "head");
    writes_.clear();
    AppendFile(channels_, "src.bin", "dst.bin");
    EXPECT_EQ(WritesOn(2), size == 0 ? std::vector<std::size_t>{} : std::vector<std::size_t>{size})
        << size;
    EXPECT_EQ(Read("dst.bin"), "head" + content) << size;
  }
}

// Cut far back, the mapped source faults; cut within its last page, it reads as zeros.
// Either way nothing of it stays in the destination.
TEST_F(AppendFileTest, ASourceCutShorterDuringTheAppendIsTakenBackOut) {
  for (const std::size_t cut_to : {std::size_t{10}, std::size_t{9000}}) {
    Write("pexor.txt", std::string(10000, 'r'));
    Write("PEXOR.REP", "earlier");
    channels_.ObserveWrites([this, cut_to](std::int16_t channel, std::size_t) {
      if (channel == 2)
        fs::resize_file(tree_ / "start/pexor.txt", cut_to);
    });
    try {
      AppendFile(channels_, "pexor.txt", "PEXOR.REP");
      ADD_FAILURE() << cut_to;
    } catch (const FileError& error) {
      EXPECT_EQ(error.name(), "pexor.txt");
      EXPECT_EQ(error.operation(), "read");
    }
    EXPECT_EQ(Read("PEXOR.REP"), "earlier") << cut_to;
    EXPECT_EQ(channels_.LowestFree(), 1);
  }
}

// Created empty by our open, the destination may be taken for an empty leftover and
// removed by a node starting meanwhile: with the lock, the report goes to the file
// that is there afterwards.
TEST_F(AppendFileTest, ALockedAppendToAFileRemovedMeanwhileIsMadeAgain) {
  Write("pexor.txt", "report\r\n");
  channels_.OpenTraceLog("PEXOR1.LOG");
  int removals = 1;
  channels_.ObserveWrites([this, &removals](std::int16_t channel, std::size_t) {
    if (channel == 2 && removals-- > 0)
      fs::remove(tree_ / "start/PEXOR.REP");
  });
  AppendFile(channels_, "pexor.txt", "PEXOR.REP", AppendLock::kExclusive);
  EXPECT_EQ(Read("PEXOR.REP"), "report\r\n");
  EXPECT_EQ(Read("PEXOR1.LOG"),
            "pexor.txt,BINARY,,1,0\r\nPEXOR.REP,BINARY,,2,0\r\nPEXOR.REP,BINARY,,2,0\r\n");
  EXPECT_EQ(channels_.LowestFree(), 1);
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
  const std::size_t big = (std::size_t{1} << 20) + 500;
  Write("big.txt", std::string(big, 'b'));
  Write("small.txt", std::string(900, 's'));
  ObserveWrites();
  {
    // The write is cut short by the limit, the next one for the rest is refused.
    testing::ScopedFileSizeLimit limit(500);
    EXPECT_THROW(AppendFile(channels_, "big.txt", "spool.net"), FileError);
    EXPECT_THROW(AppendFile(channels_, "small.txt", "spool.net"), FileError);
  }
  EXPECT_EQ(Read("spool.net"), old);
  EXPECT_EQ(WritesOn(2), (std::vector<std::size_t>{big, big - 400, 900, 500}));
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
