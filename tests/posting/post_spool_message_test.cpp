// How a spool entry is written: the opens it makes, its write(2) calls, and what a
// failure part-way leaves behind.
#include "posting/post_spool_message.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/channels.hpp"
#include "console/console.hpp"
#include "host/message_header.hpp"
#include "host/run.hpp"
#include "platform/dos_names.hpp"
#include "platform/errors.hpp"
#include "run/host_fixture.hpp"

namespace pexor {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;
namespace fs = std::filesystem;

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::int16_t kSpoolChannel = 2;  // the text file holds channel 1 meanwhile

// A run whose data directory is a native path in a temp tree, with its trace log open.
class PostingRun {
 public:
  // The initialisers rely on the order in which the members are declared: names_ before channels_,
  // and both, with console_, before run_. The write observer captures this, so the object has to
  // stay where it was built.
  PostingRun() : names_(NoVariables), channels_(names_), run_(console_, names_, channels_) {
    fs::create_directory(data_dir());
    run_.identity = {"PEXOR Message Flow", "PEXOR", "7.00.01"};
    run_.system_paths.StoreSlot(kDataDirSlot, data_dir().string());
    run_.clock = [] { return LocalDateTime{2024, 6, 15, 12, 0, 0}; };
    channels_.ObserveWrites([this](std::int16_t channel, std::size_t bytes) {
      if (channel == kSpoolChannel) {
        // The size is recorded first, then the action runs while PostSpoolMessage is still at
        // work, which lets a test change a file in the middle of a posting.
        spool_writes_.push_back(bytes);
        if (on_spool_write_)
          on_spool_write_();
      }
    });
    channels_.OpenTraceLog(log().string());
  }

  Run& run() { return run_; }
  fs::path data_dir() const { return tree_.path() / "DATA"; }
  fs::path log() const { return tree_.path() / "PEXOR1.LOG"; }
  fs::path spool() const { return data_dir() / "LOCAL.NET"; }
  fs::path text() const { return data_dir() / "PEXOR.REP"; }
  std::string text_name() const { return text().string(); }
  const std::vector<std::size_t>& spool_writes() const { return spool_writes_; }
  void OnSpoolWrite(std::function<void()> action) { on_spool_write_ = std::move(action); }

 private:
  // Reports each variable as unset, so the environment of the machine running the tests cannot
  // change how names are resolved.
  static std::optional<std::string> NoVariables(const std::string&) { return std::nullopt; }

  testing::TempTree tree_;
  Console console_;
  DosNames names_;
  Channels channels_;
  Run run_;
  std::vector<std::size_t> spool_writes_;
  std::function<void()> on_spool_write_;
};

std::string TextOf(std::size_t size) {
  std::string text(size, '\0');
  // The pattern repeats after 23 bytes, which does not divide a power of two, so a block of such a
  // size written twice or in the wrong place changes the text.
  for (std::size_t i = 0; i < size; ++i)
    text[i] = static_cast<char>('a' + i % 23);
  return text;
}

TEST(PostSpoolMessage, OneOpenOfTheSpoolAndHeaderWithTextInOneWrite) {
  // One element in writes stands for one write, so header and text have to go out together, even
  // at four and a half MiB. An empty text still gets its header.
  const struct {
    std::size_t text;
    std::vector<std::size_t> writes;
  } cases[] = {
      {0, {kMessageHeaderSize}},
      {1000, {kMessageHeaderSize + 1000}},
      {kMiB + 1, {kMessageHeaderSize + kMiB + 1}},
      {4 * kMiB + kMiB / 2, {kMessageHeaderSize + 4 * kMiB + kMiB / 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PostingRun posting;
    const std::string text = TextOf(c.text);
    WriteBytes(posting.text(), text);
    WriteBytes(posting.spool(), "earlier");
    PostSpoolMessage(posting.run(), "Subject", posting.text_name());

    EXPECT_EQ(posting.spool_writes(), c.writes);
    const std::string spool = ReadBytes(posting.spool());
    // The seven bytes of "earlier" come first, so the new entry starts at offset 7. A wrong size
    // stops the case before the offsets below are used.
    ASSERT_EQ(spool.size(), 7 + kMessageHeaderSize + c.text);
    EXPECT_EQ(DecodeMessageHeader(spool.substr(7, kMessageHeaderSize)).TextLength,
              static_cast<std::int32_t>(c.text));
    // Compared as a plain truth value, so a failure does not print megabytes of text.
    EXPECT_TRUE(spool.substr(7 + kMessageHeaderSize) == text);
    EXPECT_EQ(ReadBytes(posting.text()).size(), c.text);  // only read

    const std::string data = posting.data_dir().string();
    // The log has one line per open. Comparing it whole shows that the user file, the text and the
    // spool were opened once apiece, in that order.
    EXPECT_EQ(ReadBytes(posting.log()), data + "\\USERFILE.DAT,RANDOM,READ,1,1048\r\n" +
                                            posting.text_name() + ",BINARY,READ,1,0\r\n" + data +
                                            "\\LOCAL.NET,BINARY,,2,0\r\n");
    EXPECT_FALSE(posting.run().channels.IsOpen(1));
    EXPECT_FALSE(posting.run().channels.IsOpen(kSpoolChannel));
  }
}

// A text that shrinks after it was measured would leave a header announcing bytes that
// never follow: the entry is taken back instead.
TEST(PostSpoolMessage, ATextThatShrinksMeanwhileIsTakenBackFromTheSpool) {
  PostingRun posting;
  // The text is 2 MiB and 10 bytes when measured and loses 1 MiB at the first write to the spool.
  // If the action runs again, resizing to the same length changes nothing.
  WriteBytes(posting.text(), TextOf(2 * kMiB + 10));
  WriteBytes(posting.spool(), "earlier");
  posting.OnSpoolWrite([&posting] { fs::resize_file(posting.text(), kMiB + 10); });
  try {
    PostSpoolMessage(posting.run(), "Subject", posting.text_name());
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    // The error names the text, which came up short, and not the spool that was being written.
    EXPECT_EQ(error.name(), posting.text_name());
  }
  // At least one write must have reached the spool, or finding it unchanged below would not show
  // that anything was taken back.
  EXPECT_GE(posting.spool_writes().size(), 1u);
  EXPECT_EQ(ReadBytes(posting.spool()), "earlier");
  EXPECT_FALSE(posting.run().channels.IsOpen(1));
  EXPECT_FALSE(posting.run().channels.IsOpen(kSpoolChannel));
}

TEST(PostSpoolMessage, ATextLongerThanTextLengthCanSayIsNotPosted) {
  PostingRun posting;
  WriteBytes(posting.text(), "");
  // 2147483648 bytes, one more than the largest value a signed 32-bit length can hold.
  fs::resize_file(posting.text(), std::uintmax_t{1} << 31);  // sparse
  WriteBytes(posting.spool(), "earlier");
  // A NUL ends a name: the error line shows what comes before it.
  try {
    // The length 5 is needed: built from the literal alone, the string would stop at the NUL and
    // add nothing to the name.
    PostSpoolMessage(posting.run(), "Subject", posting.text_name() + std::string("\0tail", 5));
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.name(), posting.text_name());
  }
  // The length is checked before anything is written, so here there is nothing to take back.
  EXPECT_TRUE(posting.spool_writes().empty());
  EXPECT_EQ(ReadBytes(posting.spool()), "earlier");
}

}  // namespace
}  // namespace pexor
