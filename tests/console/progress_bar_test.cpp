/*
 * Checks the progress bar on row 25 against a layout computed independently from the percentage. A
 * percentage is turned into a number of filled cells from 0 to 70, and these take the bar colours
 * over a fixed scale text, while a negative value wipes the row. Drawing must leave column 80, the
 * other rows, the region and the work colours as they were, and put the cursor at column 1 of its
 * row. Because repeated calls may skip or shorten the drawing, later tests compare a reused
 * console with one drawn from scratch, also after other writes to the row.
 */
#include "console/progress_bar.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "console/colour_scheme.hpp"
#include "console/console.hpp"
#include "console/heading_bar.hpp"

namespace pexor {
namespace {

constexpr Colours kTitle{15, 1};
constexpr Colours kBar{14, 4};
constexpr Colours kUnfilled{10, 0};
constexpr Colours kNormal{11, 0};

TEST(ProgressScale, TenLabelledCellsOfBoxLines) {
  ASSERT_EQ(kProgressScale.size(), 70u);
  // A cell is two lines, a three-character label and two lines. For k = 4 it covers indexes 28 to
  // 34 with "45%" at 30, which is columns 34 to 40 on the screen.
  for (int k = 0; k < 10; ++k) {
    const std::string label = {static_cast<char>('0' + k), '5', '%'};
    EXPECT_EQ(kProgressScale.substr(static_cast<std::size_t>(7 * k + 2), 3), label);
    for (const int offset : {0, 1, 5, 6}) {
      EXPECT_EQ(kProgressScale[static_cast<std::size_t>(7 * k + offset)], '\xC4');
    }
  }
}

TEST(FilledLength, SeventyTimesTheShareRoundedHalfUp) {
  struct Case {
    float percentage;
    int filled;
  } cases[] = {
      {0.0f, 0},
      {0.5f, 0},
      {1.0f, 1},
      {50.0f, 35},
      {100.0f, 70},
      {100.7f, 70},
      {150.0f, 70},
      {1e30f, 70},
      {std::numeric_limits<float>::infinity(), 70},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  // 1% is 0.7 of a cell and rounds to 1, 0.5% is 0.35 and gives 0, and 150% would be 105 but is
  // held at 70. NaN has to be caught apart, as it fails ordinary range comparisons and has no
  // integer value.
  for (const auto& c : cases) {
    EXPECT_EQ(FilledLength(c.percentage), c.filled) << c.percentage;
  }
}

// Columns 1-79 of row 25 against the expected layout for a filled length.
void ExpectBar(const Screen& screen, int filled) {
  for (int column = 1; column <= 79; ++column) {
    const Cell& cell = screen.At(25, column);
    // Columns 1 to 5 and 76 to 79 are blank margins in the title colours; the 70 characters of the
    // scale lie between them.
    if (column <= 5 || column >= 76) {
      ASSERT_EQ(cell, (Cell{' ', kTitle})) << column;
    } else {
      // The line character \xC4 is negative where char is signed, so it is cast before it is
      // compared with the cell's unsigned glyph.
      ASSERT_EQ(cell.glyph, static_cast<std::uint8_t>(kProgressScale[column - 6])) << column;
      // Column 6 is the first cell of the bar, so a filled length of 35 colours columns 6 to 40.
      ASSERT_EQ(cell.colours, column - 5 <= filled ? kBar : kUnfilled) << column;
    }
  }
}

struct BarConsole {
  BarConsole() {
    // Comes before ShowHeading, which sets the region and moves the cursor to row 10; the two
    // lines then leave it on row 12, where the tests expect it.
    console.MoveCursor(25, 80);
    console.Write("!");  // the one cell ShowProgress must never touch
    ShowHeading(console, "Heading");
    console.WriteLine("one");
    console.WriteLine("two");
  }
  Console console;
};

TEST(ShowProgress, DrawsTheBarAndReturnsToTheWorkRegion) {
  for (const float percentage : {0.0f, 1.0f, 0.5f, 50.0f, 100.0f, 250.0f}) {
    // A new console for each value, so every bar is drawn from nothing and not as a change to the
    // one before.
    BarConsole bar;
    // A copy, so that the drawing below cannot alter what it is compared with.
    const Screen before = bar.console.screen();
    ShowProgress(bar.console, percentage);
    const Screen& screen = bar.console.screen();
    ExpectBar(screen, FilledLength(percentage));
    EXPECT_EQ(screen.At(25, 80), before.At(25, 80));
    for (int row = 1; row <= 24; ++row) {
      ASSERT_EQ(screen.RowText(row), before.RowText(row)) << row;
    }
    EXPECT_EQ(screen.CursorRow(), 12);
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.RegionTop(), 10);
    EXPECT_EQ(screen.RegionBottom(), 24);
    EXPECT_EQ(screen.colours(), kNormal);
  }
}

TEST(ShowProgress, HalfFillsUpToTheLinesAfterFortyFive) {
  BarConsole bar;
  ShowProgress(bar.console, 50.0f);
  const Screen& screen = bar.console.screen();
  EXPECT_EQ(screen.At(25, 40).colours, kBar);  // the last line after "45%"
  EXPECT_EQ(screen.At(25, 41).colours, kUnfilled);
  // Offset 42 is column 43: the sixth cell starts at column 41, and its label follows two lines.
  EXPECT_EQ(screen.RowText(25).substr(42, 3), "55%");
}

TEST(ShowProgress, NegativeWipesTheRowInTheCurrentColours) {
  BarConsole bar;
  ShowProgress(bar.console, 30.0f);
  // Colours other than the scheme's show that the wipe uses those in force at the call; after it
  // the cursor keeps row 17 but goes to column 1.
  bar.console.SetColours({12, 2});
  bar.console.MoveCursor(17, 9);
  ShowProgress(bar.console, -1.0f);
  const Screen& screen = bar.console.screen();
  for (int column = 1; column <= 79; ++column) {
    ASSERT_EQ(screen.At(25, column), (Cell{' ', {12, 2}})) << column;
  }
  EXPECT_EQ(screen.At(25, 80).glyph, '!');
  EXPECT_EQ(screen.colours(), (Colours{12, 2}));
  EXPECT_EQ(screen.CursorRow(), 17);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ShowProgress, AnAreaOfThreeHeaders) {
  BarConsole bar;
  const int headers = 3;
  for (int i = 1; i <= headers; ++i) {
    const float percentage = static_cast<float>(i) / static_cast<float>(headers) * 100.0f;
    ShowProgress(bar.console, percentage);
    // One third of 70 is 23.3 and gives 23, two thirds is 46.7 and gives 47, and the last header
    // fills all 70.
    ExpectBar(bar.console.screen(), i == 1 ? 23 : i == 2 ? 47 : 70);
  }
  ShowProgress(bar.console, -1.0f);
  EXPECT_EQ(bar.console.screen().RowText(25).substr(0, 79), std::string(79, ' '));
}

TEST(ShowProgress, RepeatedCallsChangeNothingUntilTheScreenDoes) {
  BarConsole bar;
  ShowProgress(bar.console, 40.0f);
  // The version stands for the state of the screen, so an equal number after the next call shows
  // that nothing was written.
  const std::uint64_t version = bar.console.screen().version();
  ShowProgress(bar.console, 40.1f);  // the same 28 cells
  EXPECT_EQ(bar.console.screen().version(), version);

  // Anything else touching the screen means the row must be drawn again.
  bar.console.MoveCursor(25, 1);
  bar.console.Write("xxxxxxxxxx");
  // ShowProgress returns to the row the cursor was on, so it is taken off row 25 first.
  bar.console.MoveCursor(14, 1);
  ShowProgress(bar.console, 40.0f);
  ExpectBar(bar.console.screen(), 28);
  EXPECT_EQ(bar.console.screen().CursorRow(), 14);

  ShowProgress(bar.console, -1.0f);
  bar.console.SetColours({1, 1});
  // The argument is the same as before but the colours are not, so this wipe must not be skipped
  // as a repeat.
  ShowProgress(bar.console, -1.0f);
  EXPECT_EQ(bar.console.screen().At(25, 1).colours, (Colours{1, 1}));
}

// A bar that grows call by call ends in exactly the state one call draws from scratch:
// every cell, the cursor, the colours and the region.
void ExpectSameScreen(const Screen& grown, const Screen& drawn) {
  // All 80 columns are compared, so the mark that BarConsole leaves in the last cell is covered
  // too.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(grown.At(row, column), drawn.At(row, column)) << row << "," << column;
    }
  }
  EXPECT_EQ(grown.CursorRow(), drawn.CursorRow());
  EXPECT_EQ(grown.CursorColumn(), drawn.CursorColumn());
  EXPECT_EQ(grown.colours(), drawn.colours());
  EXPECT_EQ(grown.RegionTop(), drawn.RegionTop());
  EXPECT_EQ(grown.RegionBottom(), drawn.RegionBottom());
}

TEST(ShowProgress, GrowingBarMatchesAFreshDraw) {
  // Each step is 70/150, a little under half a cell, so the run mixes calls that fill one more
  // cell with calls that fill none.
  const int headers = 150;
  BarConsole grown;
  for (int i = 1; i <= headers; ++i) {
    const float percentage = static_cast<float>(i) / static_cast<float>(headers) * 100.0f;
    ShowProgress(grown.console, percentage);
    BarConsole drawn;
    ShowProgress(drawn.console, percentage);
    ExpectSameScreen(grown.console.screen(), drawn.console.screen());
    // An ASSERT in a helper returns from that helper alone, so without this check one wrong cell
    // would be reported again in the rounds that follow.
    if (::testing::Test::HasFatalFailure())
      return;
  }

  // A shrink, a jump, and a growth after someone else wrote on the row.
  for (const float percentage : {10.0f, 90.0f, 95.0f}) {
    if (percentage == 95.0f) {
      // Column 78 is in the right margin, beyond the scale. Drawing just the newly filled cells
      // would leave the x there, so this growth needs the whole row.
      grown.console.MoveCursor(25, 78);
      grown.console.Write("x");
      // Puts the cursor back where a new BarConsole has it, since the comparison includes the
      // cursor.
      grown.console.MoveCursor(12, 1);
    }
    ShowProgress(grown.console, percentage);
    BarConsole drawn;
    ShowProgress(drawn.console, percentage);
    ExpectSameScreen(grown.console.screen(), drawn.console.screen());
  }
}

}  // namespace
}  // namespace pexor
