#include "history/trend.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "history/terminal_view.hpp"

namespace pexor {
namespace {

struct TrendCase {
  std::vector<std::int64_t> weeks;
  Trend expected;
};

TEST(Trend, ClassifiesWeeklySeries) {
  const TrendCase cases[] = {
      {{10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32}, Trend::kRising},
      {{32, 30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10}, Trend::kFalling},
      {{20, 21, 19, 20, 22, 18, 20, 21, 19, 20, 20, 20}, Trend::kSteady},
      // No post in the last four weeks, whatever came before.
      {{50, 40, 30, 20, 10, 5, 3, 1, 0, 0, 0, 0}, Trend::kDormant},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, Trend::kDormant},
      {{}, Trend::kDormant},
      // One post in the last week keeps an area awake; a first post is a rise.
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, Trend::kSteady},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 4}, Trend::kRising},
      // A busy area: a change of 5% of its mean is steady, 30% is not.
      {{1000, 1005, 1010, 1015, 1020, 1025, 1030, 1035, 1040, 1045, 1050, 1055}, Trend::kSteady},
      {{1000, 1030, 1060, 1090, 1120, 1150, 1180, 1210, 1240, 1270, 1300, 1330}, Trend::kRising},
      // A small area losing its last poster slowly.
      {{3, 3, 2, 2, 2, 1, 1, 1, 1, 0, 1, 0}, Trend::kFalling},
      // A busy fortnight in the middle tilts no line.
      {{0, 0, 0, 0, 0, 40, 40, 0, 0, 0, 0, 1}, Trend::kSteady},
      // Scatter whose line happens to tilt by a fifth of the mean: no trend.
      {{20, 27, 26, 16, 21, 20, 20, 17}, Trend::kSteady},
      {{14, 12, 12, 10, 6, 19, 15, 14}, Trend::kSteady},
      {{5}, Trend::kSteady},
      {{0}, Trend::kDormant},
      {{4, 1}, Trend::kFalling},
  };
  for (const TrendCase& c : cases) {
    EXPECT_EQ(TrendName(ClassifyTrend(c.weeks)), TrendName(c.expected))
        << ::testing::PrintToString(c.weeks);
  }
}

TEST(Trend, SlopeIsTheLeastSquaresLine) {
  EXPECT_DOUBLE_EQ(WeeklySlope(std::vector<std::int64_t>{1, 3, 5, 7}), 2.0);
  EXPECT_DOUBLE_EQ(WeeklySlope(std::vector<std::int64_t>{4, 0, 4, 0}), -0.8);
  EXPECT_DOUBLE_EQ(WeeklySlope(std::vector<std::int64_t>{9}), 0.0);
}

TEST(Sparkline, EightStepsUpToTheLargestWeekAndBlankForNone) {
  const std::vector<std::int64_t> weeks = {0, 1, 2, 3, 4, 5, 6, 7, 8, 16};
  EXPECT_EQ(Sparkline(weeks, Glyphs::kAscii), " ..::--==@");
  EXPECT_EQ(Sparkline(weeks, Glyphs::kUnicode),
            " \u2581\u2581\u2582\u2582\u2583\u2583\u2584\u2584\u2588");
  EXPECT_EQ(Sparkline(std::vector<std::int64_t>{0, 0}, Glyphs::kAscii), "  ");
  EXPECT_EQ(Sparkline(std::vector<std::int64_t>{1, 1000000}, Glyphs::kAscii), ".@");
}

TEST(PrintableText, ControlCharactersNeverReachTheTerminal) {
  EXPECT_EQ(PrintableText("a\x1b[2Jb\x7f\r\n"), "a?[2Jb???");
  EXPECT_EQ(PrintableText("\xc2\x9b"
                          "31m \xc3\xa9"),
            "?31m \xc3\xa9");
}

}  // namespace
}  // namespace pexor
