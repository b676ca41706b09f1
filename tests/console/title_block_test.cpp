/*
 * Checks the text of the title block and what showing it does to the screen and to an open
 * channel. TitleBlockLines gives four lines, the first two ending in the date and clock texts
 * tested before it. ShowTitle clears the whole screen, puts the lines up and copies them to the
 * file of a channel above 0. Its tests take their expected rows from TitleBlockLines, so they rely
 * on that function's own test for the exact text.
 */
#include "console/title_block.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/channels.hpp"
#include "common/short_date.hpp"
#include "console/colour_scheme.hpp"
#include "console/console.hpp"
#include "platform/dos_names.hpp"
#include "support/channel_fixture.hpp"

namespace pexor {
namespace {

LocalDateTime At(int hour, int minute, int second) {
  return LocalDateTime{1994, 9, 5, hour, minute, second};
}

TEST(ShortDateText, DayMonthYear) {
  EXPECT_EQ(ShortDateText(LocalDateTime{1994, 9, 5, 0, 0, 0}), "05 Sep 1994");
  EXPECT_EQ(ShortDateText(LocalDateTime{2031, 12, 31, 23, 59, 59}), "31 Dec 2031");
  EXPECT_EQ(ShortDateText(LocalDateTime{2000, 1, 1, 0, 0, 0}), "01 Jan 2000");
}

// Midnight stays 00 and noon stays 12; from 13 on, 12 is subtracted, so 13:07:45 gives 01:07:45
// pm.
TEST(ClockText, TwelveHourClockWithHourZero) {
  struct Case {
    LocalDateTime when;
    const char* text;
  } cases[] = {
      {At(0, 5, 9), "00:05:09 am"},    {At(0, 0, 0), "00:00:00 am"},
      {At(11, 59, 59), "11:59:59 am"}, {At(12, 0, 0), "12:00:00 pm"},
      {At(12, 30, 0), "12:30:00 pm"},  {At(13, 7, 45), "01:07:45 pm"},
      {At(23, 59, 59), "11:59:59 pm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClockText(c.when), c.text);
  }
}

TEST(TitleBlockLines, TitleAndUnderlineFittedBeforeDateAndClock) {
  // Title, space and version take 18 + 1 + 7 = 26 columns. Filling to 68 needs 42 blanks, and the
  // 11 characters of the date bring the line to 79.
  const auto lines = TitleBlockLines("PEXOR Message Flow", "7.00.01", At(13, 7, 45));
  EXPECT_EQ(lines[0], "PEXOR Message Flow 7.00.01" + std::string(42, ' ') + "05 Sep 1994");
  EXPECT_EQ(lines[1], std::string(26, '=') + std::string(42, ' ') + "01:07:45 pm");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "");

  // The 72 characters of title, space and version are cut to 68, and the underline with them, so
  // the date keeps its place.
  const auto long_title = TitleBlockLines(std::string(70, 'T'), "1", At(0, 5, 9));
  EXPECT_EQ(long_title[0], std::string(68, 'T') + "05 Sep 1994");
  EXPECT_EQ(long_title[1], std::string(68, '=') + "00:05:09 am");

  const auto empty = TitleBlockLines("", "", At(12, 0, 0));
  EXPECT_EQ(empty[0], std::string(68, ' ') + "05 Sep 1994");
  // The space between an empty title and an empty version still counts, so the underline is one
  // character long.
  EXPECT_EQ(empty[1], std::string("=").append(67, ' ') + "12:00:00 pm");
}

TEST(ShowTitle, ClearsTheScreenAndPutsUpTheBlock) {
  Console console;
  console.SetColours({7, 1});
  console.SetTextRegion(10, 24);
  // Rows both inside and outside the region 10 to 24 are marked, since the clearing must reach the
  // whole screen and not the region alone.
  for (const int row : {1, 9, 12, 25}) {
    console.MoveCursor(row, 1);
    console.Write("stale");
  }
  SelectScheme(console, "Normal");
  DosNames names;
  Channels channels(names);
  ShowTitle(console, channels, 0, "PEXOR Message Flow", "7.00.01", At(13, 7, 45));

  const Screen& screen = console.screen();
  const auto lines = TitleBlockLines("PEXOR Message Flow", "7.00.01", At(13, 7, 45));
  EXPECT_EQ(screen.RowText(1), lines[0] + " ");
  EXPECT_EQ(screen.RowText(2), lines[1] + " ");
  for (int column = 1; column <= 79; ++column) {
    ASSERT_EQ(screen.At(1, column).colours, (Colours{14, 0})) << column;
    ASSERT_EQ(screen.At(2, column).colours, (Colours{14, 0})) << column;
  }
  // Everything else is the clearing's blank in the colours current at the call.
  EXPECT_EQ(screen.At(1, 80).colours, (Colours{11, 0}));
  for (int row = 3; row <= 25; ++row) {
    ASSERT_EQ(screen.RowText(row), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(screen.CursorRow(), 5);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.RegionTop(), 1);
  EXPECT_EQ(screen.RegionBottom(), 25);
  EXPECT_EQ(screen.colours(), (Colours{11, 0}));
}

using ShowTitleToFile = testing::ChannelTest;

TEST_F(ShowTitleToFile, ChannelAboveZeroGetsTheFourLines) {
  Console console;
  channels_.Open(3, "pexor.txt", ChannelMode::kOutput, ChannelAccess::kAny, 0);
  // Channel 0 and below are the console alone: nothing reaches the open file.
  ShowTitle(console, channels_, 0, "x", "y", At(0, 5, 9));
  ShowTitle(console, channels_, -1, "x", "y", At(0, 5, 9));
  ShowTitle(console, channels_, 3, "PEXOR Message Flow", "7.00.01", At(0, 5, 9));
  channels_.Close(3);
  const auto lines = TitleBlockLines("PEXOR Message Flow", "7.00.01", At(0, 5, 9));
  EXPECT_EQ(Read("pexor.txt"), lines[0] + "\r\n" + lines[1] + "\r\n\r\n\r\n");
  // Writing to a channel does not replace the console; the last title is on both.
  EXPECT_EQ(console.screen().RowText(1), lines[0] + " ");
}

}  // namespace
}  // namespace pexor
