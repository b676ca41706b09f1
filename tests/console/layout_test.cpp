/*
 * Draws on a console held in memory and reads the resulting screen model back cell by cell. A
 * colour scheme sets the colours for later writes; a heading paints row 9, clears rows 10 to 24,
 * makes them the scrolling region and leaves the cursor at its top. The tests therefore check rows
 * outside the region as well as inside it, since later lines must scroll without moving the
 * heading. The text fitting helpers are checked on their own, without a console.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/colour_scheme.hpp"
#include "console/console.hpp"
#include "console/heading_bar.hpp"
#include "console/screen_regions.hpp"
#include "console/text_fit.hpp"

namespace pexor {
namespace {

constexpr Colours kNormal{11, 0};
constexpr Colours kTitle{15, 1};

TEST(SelectScheme, TakesExactNamesOnly) {
  struct Case {
    const char* name;
    Colours colours;
  } cases[] = {
      {"Normal", kNormal},  {"Title", kTitle},  {"Bar", {14, 4}},    {"Copyright", {10, 0}},
      {"Program", {14, 0}}, {"normal", {2, 5}}, {"Normal ", {2, 5}}, {" Title", {2, 5}},
      {"", {2, 5}},         {"BAR", {2, 5}},
  };
  for (const auto& c : cases) {
    Console console;
    // These colours belong to no scheme in the table, so finding them afterwards shows that an
    // unknown name changed nothing; names must match in case and blanks too.
    console.SetColours({2, 5});
    SelectScheme(console, c.name);
    EXPECT_EQ(console.screen().colours(), c.colours) << '"' << c.name << '"';
  }
}

// Rows 1-8 and 25 filled, so a test can see that they stay as they are.
Console FilledConsole(Colours last) {
  Console console;
  console.SetColours({14, 0});
  for (const int row : {1, 8, 25}) {
    console.MoveCursor(row, 1);
    console.Write("row " + std::to_string(row));
  }
  // Set last, so the caller starts with these colours while the marker rows keep the ones they
  // were written in.
  console.SetColours(last);
  return console;
}

TEST(ShowHeading, PutsTheBarOnRowNineOverAClearedWorkRegion) {
  Console console = FilledConsole({7, 4});
  console.SetTextRegion(10, 24);
  console.MoveCursor(15, 3);
  // Row 15 lies inside the work region, so this text must be gone once the heading is shown.
  console.Write("old line");
  ShowHeading(console, "Loading Network Configuration");
  const Screen& screen = console.screen();

  EXPECT_EQ(screen.RowText(9), FitLeft("Loading Network Configuration", 80));
  for (int column = 1; column <= 79; ++column) {
    ASSERT_EQ(screen.At(9, column).colours, kTitle) << column;
  }
  // Column 80 keeps the blank written in the colours of the call.
  EXPECT_EQ(screen.At(9, 80).colours, (Colours{7, 4}));
  for (int row = 10; row <= 24; ++row) {
    EXPECT_EQ(screen.RowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(screen.At(row, 40).colours, kNormal) << row;
  }
  // The trailing blank in the expected text makes sure that nothing was added directly behind the
  // number.
  for (const int row : {1, 8, 25}) {
    const std::string kept = "row " + std::to_string(row) + " ";
    EXPECT_EQ(screen.RowText(row).substr(0, kept.size()), kept);
  }
  EXPECT_EQ(screen.RegionTop(), 10);
  EXPECT_EQ(screen.RegionBottom(), 24);
  EXPECT_EQ(screen.colours(), kNormal);
  EXPECT_EQ(screen.CursorRow(), 10);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(ShowHeading, EmptyAndOverlongTexts) {
  Console console = FilledConsole(kNormal);
  ShowHeading(console, "");
  EXPECT_EQ(console.screen().RowText(9), std::string(80, ' '));
  EXPECT_EQ(console.screen().At(9, 79).colours, kTitle);
  EXPECT_EQ(console.screen().At(9, 80).colours, kNormal);

  // The change from h to H at 50 shows that the front of the text is kept: 79 characters fit, and
  // column 80 stays blank instead of wrapping into row 10.
  const std::string hundred = std::string(50, 'h') + std::string(50, 'H');
  ShowHeading(console, hundred);
  EXPECT_EQ(console.screen().RowText(9), hundred.substr(0, 79) + " ");
  EXPECT_EQ(console.screen().RowText(10), std::string(80, ' '));
  EXPECT_EQ(console.screen().CursorRow(), 10);
}

TEST(ShowHeading, TwentyLinesAfterwardsScrollRowsTenToTwentyFourOnly) {
  Console console = FilledConsole(kNormal);
  ShowHeading(console, "Heading");
  for (int line = 1; line <= 20; ++line) {
    console.WriteLine("line " + std::to_string(line));
  }
  const Screen& screen = console.screen();
  EXPECT_EQ(screen.RowText(1).substr(0, 6), "row 1 ");
  EXPECT_EQ(screen.RowText(8).substr(0, 6), "row 8 ");
  EXPECT_EQ(screen.RowText(9).substr(0, 8), "Heading ");
  EXPECT_EQ(screen.RowText(25).substr(0, 7), "row 25 ");
  EXPECT_EQ(screen.RowText(10).substr(0, 7), "line 7 ");
  EXPECT_EQ(screen.RowText(23).substr(0, 8), "line 20 ");
}

TEST(ResetTextRegion, KeepsCursorAndColours) {
  Console console = FilledConsole({10, 0});
  console.SetTextRegion(10, 24);
  // The region is widened to the full screen without homing the cursor, so a position away from
  // the corner is needed to notice a move.
  console.MoveCursor(12, 7);
  ResetTextRegion(console);
  EXPECT_EQ(console.screen().RegionTop(), 1);
  EXPECT_EQ(console.screen().RegionBottom(), 25);
  EXPECT_EQ(console.screen().CursorRow(), 12);
  EXPECT_EQ(console.screen().CursorColumn(), 7);
  EXPECT_EQ(console.screen().colours(), (Colours{10, 0}));
}

TEST(TextFit, FitLeftAndZeroPad) {
  EXPECT_EQ(FitLeft("abc", 5), "abc  ");
  EXPECT_EQ(FitLeft("abcdef", 4), "abcd");
  EXPECT_EQ(FitLeft("abc", 0), "");
  EXPECT_EQ(FitLeft("", 3), "   ");
  // A negative width counts as zero instead of turning into a huge unsigned length.
  EXPECT_EQ(FitLeft("abc", -1), "");
  EXPECT_EQ(ZeroPad(7, 2), "07");
  EXPECT_EQ(ZeroPad(11, 2), "11");
  EXPECT_EQ(ZeroPad(0, 2), "00");
  // Unlike FitLeft, ZeroPad treats the width as a minimum and cuts no digits.
  EXPECT_EQ(ZeroPad(123, 2), "123");
  EXPECT_EQ(ZeroPad(5, 0), "5");
}

}  // namespace
}  // namespace pexor
