/*
 * Runs console calls through a renderer that turns them into plain lines for two sinks, standard
 * output and standard error, and compares what the sinks received. Each sink call is stored as one
 * entry with a prefix, so the tests can check the joined text, the order across both streams and
 * how lines were grouped into writes. Text becomes output when its line ends, while cursor moves
 * and progress bars leave no trace. Without a clock the lines are not held back for a frame;
 * Finish has to come before the final comparison.
 */
#include "console/plain_renderer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/channels.hpp"
#include "console/console.hpp"
#include "console/echo_line.hpp"
#include "console/heading_bar.hpp"
#include "console/progress_bar.hpp"
#include "console/screen_regions.hpp"
#include "console/title_block.hpp"
#include "platform/dos_names.hpp"

namespace pexor {
namespace {

struct Plain {
  Plain()
      : console(std::make_unique<PlainRenderer>(
            [this](std::string_view text) { record.push_back("out:" + std::string(text)); },
            [this](std::string_view text) { record.push_back("err:" + std::string(text)); })) {}
  // The two sinks capture this, so a copied object would go on recording into the original's
  // record.
  Plain(const Plain&) = delete;
  Plain& operator=(const Plain&) = delete;

  // Joins the entries of one stream with their prefix removed, so the result does not depend on
  // how many writes carried the text.
  std::string Stream(std::string_view name) const {
    std::string all;
    for (const auto& part : record) {
      if (part.rfind(name, 0) == 0)
        all += part.substr(name.size());
    }
    return all;
  }

  // Declared before the console, so it is built first and destroyed last, and the sinks have a
  // live vector throughout the console's life.
  std::vector<std::string> record;
  Console console;
};

TEST(PlainRenderer, LinesWithALineEndOnlyTrailingBlanksRemoved) {
  Plain plain;
  DosNames names;
  Channels channels(names);
  ShowTitle(plain.console, channels, 0, "PEXOR Message Flow", "7.00.01",
            LocalDateTime{1994, 9, 5, 0, 5, 9});
  ShowHeading(plain.console, "Loading Network Configuration");
  for (int i = 1; i <= 4; ++i)
    ShowProgress(plain.console, static_cast<float>(i) * 25.0f);
  ShowProgress(plain.console, -1.0f);
  // The explicit length keeps the NUL bytes in the string. A NUL comes out as a blank, so the one
  // before " B" gives two blanks and those after the B are trimmed with the rest; \x01 and \xC4
  // become their code page 437 pictures in UTF-8.
  EchoLine(plain.console, channels, std::string("A\x01\xC4\x00 B   \x00  ", 11), 0);
  // Longer than the 80 columns of the screen, yet it must come out as one unbroken line.
  EchoLine(plain.console, channels, std::string(100, 'w'), 0);
  plain.console.Write("painted, never a line");
  plain.console.MoveCursor(23, 1);
  plain.console.Finish();

  // 26 characters of title, 42 blanks and 11 of date make 79 columns; the underline and the time
  // are laid out the same way.
  const std::string expected = std::string("PEXOR Message Flow 7.00.01") + std::string(42, ' ') +
                               "05 Sep 1994\n" + std::string(26, '=') + std::string(42, ' ') +
                               "00:05:09 am\n\n\nLoading Network Configuration\n"
                               "A\u263A\u2500  B\n" +
                               std::string(100, 'w') + "\n";
  EXPECT_EQ(plain.Stream("out:"), expected);
  EXPECT_EQ(plain.Stream("err:"), "");
}

TEST(PlainRenderer, ErrorLinesGoToStandardErrorInOrder) {
  Plain plain;
  plain.console.WriteLine("before");
  // This unfinished text reaches neither stream, but on the screen it fills columns 1 to 12 of row
  // 2, so the error line starts at offset 12.
  plain.console.Write("half a line ");
  plain.console.ShowErrorLine("*** Fatal Error - something ***  ");
  plain.console.Finish();
  ASSERT_EQ(plain.record.size(), 2u);
  EXPECT_EQ(plain.record[0], "out:before\n");
  EXPECT_EQ(plain.record[1], "err:*** Fatal Error - something ***\n");
  // The line is on the model too, so both renderers start from the same screen.
  EXPECT_EQ(plain.console.screen().RowText(2).substr(12, 20), "*** Fatal Error - so");
}

// With a clock, lines gather: they go out when a frame has passed since the last
// write, when enough bytes wait, before an error line and at the end, never out of
// order and never split.
TEST(PlainRenderer, LinesGatherUntilAFrameHasPassedOrEnoughWait) {
  // The clock lambda reads this variable by reference, so the test moves time by hand and needs no
  // waiting.
  std::int64_t now = 1000;
  std::vector<std::string> record;
  Console console(std::make_unique<PlainRenderer>(
      [&record](std::string_view text) { record.push_back("out:" + std::string(text)); },
      [&record](std::string_view text) { record.push_back("err:" + std::string(text)); },
      [&now] { return now; }));

  console.WriteLine("one");
  console.WriteLine("two");
  EXPECT_TRUE(record.empty());
  // One millisecond short of the limit counted from 1000, so three finished lines still wait.
  now += PlainRenderer::kFlushMillis - 1;
  console.WriteLine("three");
  EXPECT_TRUE(record.empty());
  now += 1;
  console.Write("painted ");
  EXPECT_TRUE(record.empty()) << "the clock is asked when a line has ended";
  console.WriteLine("four");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0], "out:one\ntwo\nthree\npainted four\n");

  // Time stands still here, so size alone decides: three quarters plus their line ends stay below
  // the limit, and the fourth line reaches it.
  const std::string long_line(PlainRenderer::kFlushBytes / 4, 'x');
  for (int i = 0; i < 3; ++i)
    console.WriteLine(long_line);
  EXPECT_EQ(record.size(), 1u);
  console.WriteLine(long_line);
  ASSERT_EQ(record.size(), 2u);
  std::string four_lines;
  for (int i = 0; i < 4; ++i)
    four_lines += long_line + "\n";
  EXPECT_EQ(record[1], "out:" + four_lines);

  console.WriteLine("before the error");
  console.ShowErrorLine("*** Error - refused ***");
  console.WriteLine("last");
  // The error pushed the waiting line out first and then itself, two writes, while "last" is held
  // until Finish.
  EXPECT_EQ(record.size(), 4u);
  console.Finish();
  ASSERT_EQ(record.size(), 5u);
  EXPECT_EQ(record[2], "out:before the error\n");
  EXPECT_EQ(record[3], "err:*** Error - refused ***\n");
  EXPECT_EQ(record[4], "out:last\n");
}

}  // namespace
}  // namespace pexor
