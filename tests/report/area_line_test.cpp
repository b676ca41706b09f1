/*
 * Checks the figures gathered for an area, the fixed-width line they are printed on, and the age
 * in days of a message. Ages go in through Count, then Finish takes the length of the base in
 * bytes and derives the post count, the average age and the flow, which AreaLine formats. The test
 * of decimals sets those fields directly instead, to reach values no list of ages would give. A
 * line has 32 characters of title and 46 of figures, and grows when a figure does not fit.
 */
#include "report/area_line.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace pexor {
namespace {

// The length is given apart from the ages, so a case can describe a base that is not a whole
// number of records.
AreaStatistics FromAges(const std::vector<int>& ages, std::int64_t base_length) {
  AreaStatistics s;
  for (int a : ages)
    s.Count(a);
  s.Finish(base_length);
  return s;
}

// The title may have at most 32 characters, as the unsigned subtraction would wrap for a longer
// one.
std::string Pad(const std::string& title) {
  return title + std::string(32 - title.size(), ' ');
}

TEST(AreaLine, WorkedExampleGeneralChat) {
  AreaStatistics s;
  s.Count(45);
  s.Count(0);
  // The two counts set the highest and lowest age, and this total stands for all 120 posts (69840
  // / 582). The average is 1481 / 120 = 12.34 and the flow 120 / 12.34 = 9.72.
  s.TotalAge = 1481;
  s.Finish(69840);
  EXPECT_EQ(s.Posts, 120);
  EXPECT_FLOAT_EQ(s.AverageAge, 12.341666f);
  EXPECT_FLOAT_EQ(s.Flow, 9.723161f);
  const std::string line = AreaLine("General Chat", s);
  EXPECT_EQ(line, Pad("General Chat") + "      120       45        0       12.3     9.7");
  EXPECT_EQ(line.size(), 78u);
}

TEST(AreaLine, AgesToFigures) {
  struct Case {
    std::vector<int> ages;
    // In bytes. 1846 is three records of 582 and 100 bytes over: Posts is 3, while Flow is 3.17 /
    // 4.0 = 0.8. Where the average is 0, Flow is 0 as well.
    std::int64_t length;
    const char* figures;  // columns 33-78
  } cases[] = {
      {{0}, 582, "        1        0        0        0.0     0.0"},
      {{0, 2}, 2 * 582, "        2        2        0        1.0     2.0"},
      {std::vector<int>(100, 1), 100 * 582, "      100        1        1        1.0   100.0"},
      // a trailing partial record counts in Flow, not in Posts
      {{2, 4, 6}, 1846, "        3        6        2        4.0     0.8"},
      // 9/20 in single precision is 0.4499999 and prints 0.4
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       20 * 582,
       "       20        1        0        0.4    44.4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreaLine("A", FromAges(c.ages, c.length)), Pad("A") + c.figures);
  }
}

TEST(AreaLine, OverflowingFieldsWidenTheLine) {
  std::vector<int> ages(1000, 0);
  for (int i = 0; i < 500; ++i)
    ages[i] = 1;
  // Half of 1000 posts are one day old: the average is 0.5 and the flow 2000.0. That takes six
  // characters in a field of five, and with the percent sign the line grows from 78 to 80.
  const std::string line = AreaLine("Busy", FromAges(ages, 1000 * 582));
  EXPECT_EQ(line, Pad("Busy") + "     1000        1        0        0.5   %2000.0");
  EXPECT_EQ(line.size(), 80u);

  // Ten million or more: written in full however many characters it takes.
  std::vector<int> nearly_new(20000, 0);
  // One day spread over 20000 posts averages 0.00005, which makes the flow 20000 / 0.00005 =
  // 400000000.
  nearly_new[0] = 1;
  const std::string wide = AreaLine("Flood", FromAges(nearly_new, 20000LL * 582));
  EXPECT_EQ(wide.substr(70), "   %400000000.0");

  AreaStatistics many;
  // Posts comes from the length alone, so no age has to be counted.
  many.Finish(10000000LL * 582);  // seven-digit post count
  EXPECT_EQ(AreaLine("X", many).substr(32, 12), "   %10000000");
}

TEST(AreaLine, DecimalsAsPrintfRoundsTheSingleValue) {
  // Exact halves (k/4 ties round to even), random values across the range, the edge
  // where the exact path ends, and values far beyond it.
  std::vector<float> values;
  // Quarters are exact in binary, so 0.25 and 0.75 are true ties at one decimal and print as 0.2
  // and 0.8.
  for (int k = 0; k <= 4000; ++k)
    values.push_back(static_cast<float>(k) / 4.0f);
  // The fixed start gives the same values on each run, and unsigned arithmetic wraps by
  // definition.
  std::uint32_t bits = 12345;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    float value;
    const std::uint32_t positive = bits & 0x5FFFFFFFu;  // finite, below about 1.8e19
    std::memcpy(&value, &positive, sizeof value);
    values.push_back(value);
  }
  for (float value : {9.99999e15f, 1e16f, 9.9e16f, 1e17f, 3e17f, 1e30f, 3.4e38f, 0.05f, 0.15f})
    values.push_back(value);
  for (float value : values) {
    AreaStatistics s;
    s.Posts = 1;
    s.AverageAge = value;
    s.Flow = value;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.1f", static_cast<double>(value));
    const std::string line = AreaLine("A", s);
    const std::string want(expected);
    ASSERT_TRUE(line.ends_with(want)) << value << ": " << line;
    // Three blanks follow the average but not the flow, which ends the line, so this checks the
    // other of the two fields.
    ASSERT_NE(line.find(want + "   "), std::string::npos) << value << ": " << line;
  }
}

TEST(AreaLine, TitleHeldAtItsFullWidth) {
  AreaStatistics s = FromAges({1}, 582);
  EXPECT_EQ(AreaLine("", s).substr(0, 32), std::string(32, ' '));
  EXPECT_EQ(AreaLine(std::string(40, 'T'), s).substr(0, 33), std::string(32, 'T') + " ");
}

TEST(MessageAge, DaysBackFromToday) {
  const std::int32_t today = 34575;  // 30 Aug 1994
  // The first second of today, counted from the base date.
  const std::int32_t today_start = (today - kAgeBaseDayNumber) * 86400;
  // The age counts calendar days, not spans of 24 hours: one second before midnight is already 1.
  // A later day, or one more than 1500 days back, gives 0.
  struct Case {
    std::int32_t posted;
    std::int32_t age;
  } cases[] = {
      {today_start, 0},
      {today_start + 86399, 0},
      {today_start - 1, 1},
      {today_start - 2 * 86400, 2},
      {today_start - 1500 * 86400, 1500},
      {today_start - 1501 * 86400, 0},
      {today_start + 86400, 0},  // tomorrow
      {0, 0},                    // a blank record, far beyond 1500 days
      {-1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MessageAge(c.posted, today), c.age) << c.posted;
  // Floor, not truncation, for a time before the base date.
  EXPECT_EQ(MessageAge(-1, kAgeBaseDayNumber), 1);
  // Exactly one day before the base is still the day before; a second earlier is two days back.
  // Truncation would have put -1 on the base day itself, with age 0.
  EXPECT_EQ(MessageAge(-86400, kAgeBaseDayNumber), 1);
  EXPECT_EQ(MessageAge(-86401, kAgeBaseDayNumber), 2);
  // The ends of the 32-bit field: day -24856 and day 24855 after the base date.
  constexpr std::int32_t kFirst = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(MessageAge(kFirst, kAgeBaseDayNumber - 24856), 0);
  EXPECT_EQ(MessageAge(kFirst, kAgeBaseDayNumber - 24856 + 1500), 1500);
  EXPECT_EQ(MessageAge(kFirst, kAgeBaseDayNumber - 24856 + 1501), 0);
  EXPECT_EQ(MessageAge(kLast, kAgeBaseDayNumber + 24855 + 7), 7);
  EXPECT_EQ(MessageAge(kLast, kAgeBaseDayNumber + 24854), 0);
}

}  // namespace
}  // namespace pexor
