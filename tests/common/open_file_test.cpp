#include "common/open_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "support/channel_fixture.hpp"
#include "support/posix_fixtures.hpp"

namespace pexor {
namespace {

using OpenFileTest = testing::ChannelTest;

TEST(OpenTraceLine, JoinsTheFiveFieldsWithCommas) {
  EXPECT_EQ(OpenTraceLine("C:\\MSG\\AREA.DAT", "RANDOM", "READ", 2, 582),
            "C:\\MSG\\AREA.DAT,RANDOM,READ,2,582");
  EXPECT_EQ(OpenTraceLine("x", "BINARY", "", -5, 0), "x,BINARY,,-5,0");
}

TEST_F(OpenFileTest, EveryOpenIsTracedBeforeItIsTriedAndTheLogIsWrittenAtOnce) {
  Write("main.cfg", "m");
  channels_.OpenTraceLog("PEXOR3.LOG");
  EXPECT_EQ(Read("PEXOR3.LOG"), "");  // the log traces no open of its own
  OpenFile(channels_, "MAIN.CFG", "RANDOM", "READ", 1, 362);
  OpenFile(channels_, "main.cfg", "input", "READ", 2, 0);  // unknown mode: traced, not opened
  EXPECT_FALSE(channels_.IsOpen(2));
  EXPECT_THROW(OpenFile(channels_, "networks.lst", "INPUT", "READ", 2, 0), FileError);
  // Read while the log is still open: nothing waits in a buffer.
  EXPECT_EQ(Read("PEXOR3.LOG"),
            "MAIN.CFG,RANDOM,READ,1,362\r\nmain.cfg,input,READ,2,0\r\n"
            "networks.lst,INPUT,READ,2,0\r\n");
  EXPECT_THROW(channels_.OpenTraceLog("PEXOR3.LOG"), FileError);  // channel 9 is taken
}

TEST_F(OpenFileTest, EachModeCreatesEmptiesOrRequiresTheFileAsItShould) {
  Write("out.txt", "old");
  Write("app.txt", "old\r\n");
  OpenFile(channels_, "OUT.TXT", "OUTPUT", "READ", 1, 0);  // access only shows in the trace
  channels_.WriteLine(1, "new");
  OpenFile(channels_, "APP.TXT", "APPEND", "WRITE", 2, 0);
  channels_.WriteLine(2, "more");
  OpenFile(channels_, "newapp.txt", "APPEND", "", 3, 0);
  OpenFile(channels_, "new.bin", "BINARY", "READ", 4, 0);
  OpenFile(channels_, "new.rnd", "RANDOM", "READ", 5, 16);
  EXPECT_THROW(OpenFile(channels_, "absent.txt", "INPUT", "READ", 6, 0), FileError);
  // Text lines reach the file in blocks, at the latest when the channel closes.
  channels_.Close(1);
  channels_.Close(2);
  EXPECT_EQ(Read("out.txt"), "new\r\n");
  EXPECT_EQ(Read("app.txt"), "old\r\nmore\r\n");
  EXPECT_TRUE(Has("newapp.txt"));
  EXPECT_TRUE(Has("new.bin"));
  EXPECT_EQ(channels_.Length(5), 0);
  std::string record(16, 'x');
  channels_.ReadRecord(5, 1, record.data());
  EXPECT_EQ(record, std::string(16, '\0'));
  EXPECT_FALSE(Has("absent.txt"));
  for (std::int16_t channel = 1; channel <= 5; ++channel)
    channels_.Close(channel);
}

TEST_F(OpenFileTest, AccessDecidesWhatABinaryChannelMayDo) {
  Write("data.bin", "0123");
  OpenFile(channels_, "data.bin", "BINARY", "WRITE", 1, 0);
  channels_.WriteAt(1, 4, "45");
  char byte = 0;
  EXPECT_THROW(channels_.ReadAt(1, 0, &byte, 1), FileError);
  OpenFile(channels_, "data.bin", "BINARY", "READ", 2, 0);
  EXPECT_THROW(channels_.WriteAt(2, 0, "x"), FileError);
  OpenFile(channels_, "data.bin", "BINARY", "", 3, 0);  // shared: three opens of one file
  channels_.WriteAt(3, 0, "A");
  std::string all(6, '\0');
  EXPECT_EQ(channels_.ReadAt(2, 0, all.data(), all.size()), 6u);
  EXPECT_EQ(all, "A12345");
}

TEST_F(OpenFileTest, InputLinesEndAtCrCrLfOrLfAndLoseTheirNulBytes) {
  // A CR at the end of the first read-ahead block with its LF at the start of the next.
  const std::string first(64 * 1024 - 1, 'a');
  Write("lines.txt", first + "\r\n" + std::string("b\rc\nd\0e\r\n\r\n\nlast\0", 17));
  OpenFile(channels_, "lines.txt", "INPUT", "READ", 1, 0);
  std::vector<std::string> lines;
  for (std::string line; channels_.ReadLine(1, line);)
    lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{first, "b", "c", "de", "", "", "last"}));
  std::string line = "untouched";
  EXPECT_FALSE(channels_.ReadLine(1, line));

  Write("empty.txt", "");
  OpenFile(channels_, "empty.txt", "INPUT", "READ", 2, 0);
  EXPECT_FALSE(channels_.ReadLine(2, line));
  Write("one.txt", "\r\n");
  OpenFile(channels_, "one.txt", "INPUT", "READ", 3, 0);
  EXPECT_TRUE(channels_.ReadLine(3, line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(channels_.ReadLine(3, line));
}

TEST_F(OpenFileTest, RecordsAreNumberedFromOneAndZeroFilledPastTheEnd) {
  Write("base.dat", "0123456789");
  OpenFile(channels_, "base.dat", "RANDOM", "READ", 2, 4);
  std::string record(4, 'x');
  channels_.ReadRecord(2, 3, record.data());
  EXPECT_EQ(record, std::string("89\0\0", 4));
  channels_.ReadRecord(2, 4, record.data());
  EXPECT_EQ(record, std::string(4, '\0'));
  EXPECT_THROW(channels_.ReadRecord(2, 0, record.data()), FileError);
  EXPECT_THROW(channels_.ReadRecord(2, INT64_MAX, record.data()), FileError);
  std::string block(8, '\0');  // many records in one read
  EXPECT_EQ(channels_.ReadAt(2, 0, block.data(), block.size()), 8u);
  EXPECT_EQ(block, "01234567");
  EXPECT_EQ(channels_.Length(2), 10);

  // Another node appends: the length now grows, the length found at the open stays.
  Write("base.dat", "0123456789ab");
  EXPECT_EQ(channels_.Length(2), 12);
  EXPECT_EQ(channels_.OpenedLength(2), 10);
}

TEST_F(OpenFileTest, ChannelsAreCheckedAndTheLowestFreeOneIsFound) {
  Write("f.txt", "x");
  EXPECT_EQ(channels_.LowestFree(), 1);
  OpenFile(channels_, "f.txt", "INPUT", "", 1, 0);
  OpenFile(channels_, "f.txt", "INPUT", "", 3, 0);
  EXPECT_EQ(channels_.LowestFree(), 2);
  EXPECT_THROW(OpenFile(channels_, "f.txt", "INPUT", "", 3, 0), FileError);
  EXPECT_THROW(OpenFile(channels_, "f.txt", "INPUT", "", 0, 0), FileError);
  EXPECT_THROW(channels_.WriteLine(1, "x"), FileError);  // "INPUT" takes no lines
  std::string line;
  try {
    channels_.ReadLine(7, line);
    FAIL();
  } catch (const FileError& error) {
    EXPECT_EQ(error.name(), "channel 7");
  }
  channels_.Close(3);
  channels_.Close(3);
  EXPECT_EQ(channels_.LowestFree(), 2);
}

TEST_F(OpenFileTest, AWriteTheSystemRefusesIsAFileError) {
  OpenFile(channels_, "/dev/full", "OUTPUT", "WRITE", 3, 0);
  channels_.WriteLine(3, "line");
  EXPECT_THROW(channels_.Close(3), FileError);  // held text goes out at the close at the latest
  EXPECT_FALSE(channels_.IsOpen(3));
  Write("dir/x", "");
  EXPECT_THROW(OpenFile(channels_, "DIR", "BINARY", "", 4, 0), FileError);
  EXPECT_THROW(OpenFile(channels_, "dir\\x\\y.txt", "OUTPUT", "", 4, 0), FileError);
}

}  // namespace
}  // namespace pexor

namespace pexor {
namespace {

// Records are read a window at a time; a window that reached the end of the file is not
// trusted once the file has grown.
TEST_F(OpenFileTest, RecordsReadAheadStillSeeAFileThatGrew) {
  Write("list.dat", std::string(16, 'a') + std::string(16, 'b'));
  OpenFile(channels_, "LIST.DAT", "RANDOM", "READ", 1, 16);
  char record[16];
  channels_.ReadRecord(1, 2, record);
  EXPECT_EQ(std::string(record, 16), std::string(16, 'b'));
  Write("list.dat", std::string(16, 'a') + std::string(16, 'b') + std::string(10, 'c'));
  channels_.ReadRecord(1, 3, record);
  EXPECT_EQ(std::string(record, 16), std::string(10, 'c') + std::string(6, '\0'));
  channels_.ReadRecord(1, 1, record);
  EXPECT_EQ(std::string(record, 16), std::string(16, 'a'));
  channels_.ReadRecord(1, 9, record);
  EXPECT_EQ(std::string(record, 16), std::string(16, '\0'));
}

}  // namespace
}  // namespace pexor
