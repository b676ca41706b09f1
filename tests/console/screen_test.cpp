/*
 * Checks the in-memory screen of 25 rows by 80 columns by writing to it and reading rows, cells
 * and the cursor back, with no terminal involved. Rows and columns count from 1. A cursor column
 * of 81 stands for a full row whose wrap has not happened yet, and the expected rows follow from
 * that. Line ends, wraps and clearing act on the text region, while painting touches neither the
 * cursor nor the current colours.
 */
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pexor {
namespace {

std::string Blanks(std::size_t count) {
  return std::string(count, ' ');
}

TEST(Screen, LineOfEightyColumnsTakesOneRowLongerOnesWrap) {
  Screen screen;
  screen.Write(std::string(80, 'a'));
  EXPECT_EQ(screen.CursorRow(), 1);
  // The wrap waits for the next character, so the line end below moves to row 2 and not to row 3.
  EXPECT_EQ(screen.CursorColumn(), 81);
  screen.LineEnd();
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);

  screen.Write(std::string(80, 'b') + "cd");
  screen.LineEnd();
  EXPECT_EQ(screen.RowText(2), std::string(80, 'b'));
  EXPECT_EQ(screen.RowText(3), "cd" + Blanks(78));
  EXPECT_EQ(screen.CursorRow(), 4);

  // From the middle of a row across two wraps.
  screen.MoveCursor(5, 75);
  // Columns 75 to 80 hold six characters, so the p's end the row exactly, the q's fill row 6 and
  // the r's leave the cursor at column 4.
  screen.Write(std::string(6, 'p') + std::string(80, 'q') + "rrr");
  EXPECT_EQ(screen.RowText(5), Blanks(74) + std::string(6, 'p'));
  EXPECT_EQ(screen.RowText(6), std::string(80, 'q'));
  EXPECT_EQ(screen.RowText(7), "rrr" + Blanks(77));
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorColumn(), 4);
}

TEST(Screen, LineEndsScrollOnlyTheTextRegion) {
  Screen screen;
  screen.SetColours({14, 0});
  for (int row = 1; row <= 25; ++row) {
    screen.MoveCursor(row, 1);
    screen.Write("row " + std::to_string(row));
  }
  screen.SetColours({11, 1});
  screen.SetTextRegion(10, 24);
  screen.MoveCursor(10, 1);
  for (int line = 1; line <= 20; ++line) {
    screen.Write("line " + std::to_string(line));
    screen.LineEnd();
  }
  for (const int row : {1, 9, 25}) {
    EXPECT_EQ(screen.RowText(row),
              "row " + std::to_string(row) + Blanks(80 - 4 - (row > 9 ? 2 : 1)));
  }
  // 20 line ends on 15 rows: lines 7 to 20 remain and the bottom row is freshly blank.
  EXPECT_EQ(screen.RowText(10).substr(0, 7), "line 7 ");
  EXPECT_EQ(screen.RowText(23).substr(0, 8), "line 20 ");
  EXPECT_EQ(screen.RowText(24), Blanks(80));
  EXPECT_EQ(screen.At(24, 1).colours, (Colours{11, 1}));
  EXPECT_EQ(screen.CursorRow(), 24);
}

TEST(Screen, AWrapOnTheRegionsBottomRowScrollsTheRegion) {
  Screen screen;
  screen.SetTextRegion(10, 24);
  screen.MoveCursor(24, 1);
  screen.Write(std::string(80, 'x') + "y");
  EXPECT_EQ(screen.RowText(23), std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(24), "y" + Blanks(79));
  EXPECT_EQ(screen.RowText(25), Blanks(80));
}

TEST(Screen, ClearingFillsTheRegionInTheCurrentColoursOnly) {
  Screen screen;
  screen.MoveCursor(9, 1);
  screen.Write("keep");
  screen.SetColours({15, 1});
  screen.SetTextRegion(10, 24);
  screen.MoveCursor(20, 5);
  screen.Write("gone");
  screen.ClearTextRegion();
  EXPECT_EQ(screen.RowText(9).substr(0, 4), "keep");
  EXPECT_EQ(screen.RowText(20), Blanks(80));
  EXPECT_EQ(screen.At(10, 1).colours, (Colours{15, 1}));
  EXPECT_EQ(screen.At(25, 1).colours, (Colours{7, 0}));
  EXPECT_EQ(screen.CursorRow(), 10);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(Screen, EveryByteTakesOneCell) {
  Screen screen;
  std::string all;
  for (int byte = 0; byte < 80; ++byte)
    all.push_back(static_cast<char>(byte));
  // Bytes such as 7, 10 and 13 must be stored as characters and not acted on; the 80 bytes fill
  // row 1 without leaving it.
  screen.Write(all);
  EXPECT_EQ(screen.RowText(1), all);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(Screen, PositionsOutsideTheScreenAreBroughtOntoIt) {
  Screen screen;
  screen.MoveCursor(0, 200);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 80);
  screen.MoveCursor(99, -3);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorColumn(), 1);
  // A top below the bottom gives the whole screen, not a swapped region.
  screen.SetTextRegion(20, 10);
  EXPECT_EQ(screen.RegionTop(), 1);
  EXPECT_EQ(screen.RegionBottom(), 25);
}

TEST(Screen, PaintingStaysInItsRowAndMovesNothing) {
  Screen screen;
  screen.SetTextRegion(10, 24);
  screen.MoveCursor(12, 3);
  screen.SetColours({11, 0});
  // Columns 76 to 80 have room for five characters, so f and g are dropped.
  screen.PaintAt(25, 76, "abcdefg", {14, 4});
  EXPECT_EQ(screen.RowText(25), Blanks(75) + "abcde");
  EXPECT_EQ(screen.At(25, 80), (Cell{'e', {14, 4}}));
  EXPECT_EQ(screen.At(25, 75).colours, (Colours{}));
  EXPECT_EQ(screen.RowText(24), Blanks(80));  // no wrap, no scroll
  EXPECT_EQ(screen.CursorRow(), 12);
  EXPECT_EQ(screen.CursorColumn(), 3);
  EXPECT_EQ(screen.colours(), (Colours{11, 0}));
}

}  // namespace
}  // namespace pexor
