/*
 * Pins down the day count, in which 01-01-1900 is day 1, and the names derived from dates. Fixed
 * examples cover formats and malformed text, a plain counting loop serves as the reference for odd
 * numbers, and the chrono calendar is the reference for real dates. The weekday checks rest on the
 * same day count, so an error there shows up in both.
 */
#include "common/dates.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace pexor {
namespace {

// The counting loops the closed form must agree with, for any year, month and day.
std::int32_t LoopDayNumber(std::int32_t year, std::int32_t month, std::int32_t day) {
  // Years up to 1900 leave the year loop empty, and months up to 1 leave the month loop empty, so
  // nothing is ever subtracted for them. For 03-01-1900 the sum is 31 + 28 + 1 = 60.
  std::int64_t count = 0;
  for (std::int32_t y = 1900; y <= year - 1; ++y)
    count += IsLeapYear(y) ? 366 : 365;
  for (std::int32_t m = 1; m <= month - 1; ++m) {
    if (m == 1 || m == 3 || m == 5 || m == 7 || m == 8 || m == 10 || m == 12) {
      count += 31;
    } else if (m == 4 || m == 6 || m == 9 || m == 11) {
      count += 30;
    } else {
      // Months past 12 land here too, and take the leap rule of the given year.
      count += IsLeapYear(year) ? 29 : 28;
    }
  }
  return static_cast<std::int32_t>(count + day);
}

// Zero padding keeps each piece at the position where MM-DD-YYYY expects it.
std::string MonthDayYear(int month, int day, int year) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  return text;
}

// An unknown format or text without digits gives 0, separators are not compared, and a day past
// the month's end is simply added, so 01-40-1900 is day 40. A two-digit 94 counts as 1994.
TEST(DayNumber, KnownDays) {
  struct Case {
    const char* date;
    const char* format;
    std::int32_t day;
  } cases[] = {
      {"01-01-1900", "MM-DD-YYYY", 1},
      {"12-31-1969", "MM-DD-YYYY", 25567},
      {"08-30-1994", "MM-DD-YYYY", 34575},
      {"02-29-2000", "MM-DD-YYYY", 36584},
      {"03-01-2000", "MM-DD-YYYY", 36585},
      {"03-01-1900", "MM-DD-YYYY", 60},
      {"08-30-1994", "mm-dd-yyyy", 34575},
      {"940830", "YYMMDD", 34575},
      {"940830", "yymmdd", 34575},
      {"08-30-1994", "DD-MM-YYYY", 0},
      {"", "MM-DD-YYYY", 0},
      {"08/30/1994", "MM-DD-YYYY", 34575},
      {"01-40-1900", "MM-DD-YYYY", 40},
      {"xx-yy-zzzz", "MM-DD-YYYY", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayNumber(c.date, c.format), c.day) << c.date << " " << c.format;
  }
}

TEST(DayNumber, InvalidMonthsCountOnAsFebruary) {
  // A month of 13 counts all twelve months; 14 adds a February more.
  EXPECT_EQ(DayNumber("13-01-1994", "MM-DD-YYYY"), DayNumber("12-31-1994", "MM-DD-YYYY") + 1);
  // 1996 is a leap year, so the extra February has 29 days.
  EXPECT_EQ(DayNumber("14-01-1996", "MM-DD-YYYY"), DayNumber("01-01-1997", "MM-DD-YYYY") + 29);
}

TEST(DayNumber, ClosedFormMatchesTheLoopsForOddInputs) {
  for (int year : {-999, -1, 0, 1, 1899, 1900, 1901, 2000, 2100, 9999}) {
    for (int month : {-9, -1, 0, 1, 2, 3, 12, 13, 14, 25, 99}) {
      for (int day : {-9, 0, 1, 31, 99}) {
        char text[40];
        std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
        // Each piece is printed in its own width, so it reads back as the number.
        EXPECT_EQ(DayNumber(text, "MM-DD-YYYY"), LoopDayNumber(year, month, day)) << text;
      }
    }
  }
}

TEST(DayNumber, MatchesTheCalendarFrom1900To2100) {
  using namespace std::chrono;
  const sys_days first = year{1900} / January / 1;
  const sys_days last = year{2100} / December / 31;
  for (sys_days d = first; d <= last; d += days{1}) {
    const year_month_day ymd{d};
    const std::string text = MonthDayYear(static_cast<int>(static_cast<unsigned>(ymd.month())),
                                          static_cast<int>(static_cast<unsigned>(ymd.day())),
                                          static_cast<int>(ymd.year()));
    // The difference from the first day is 0 on 01-01-1900, hence the 1.
    const auto expected = static_cast<std::int32_t>((d - first).count() + 1);
    ASSERT_EQ(DayNumber(text, "MM-DD-YYYY"), expected) << text;
    const weekday wd{d};
    static const char* const kNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // c_encoding numbers Sunday as 0, which fixes the order of kNames.
    ASSERT_EQ(WeekdayAbbreviation(text, "MM-DD-YYYY"), kNames[wd.c_encoding()]) << text;
  }
}

// The names follow the day number modulo 7 with Sunday as 0: 34575 leaves 2, Tuesday. An unknown
// format yields day 0 and therefore Sunday, whereas a negative day number has no name.
TEST(WeekdayAbbreviation, Examples) {
  EXPECT_EQ(WeekdayAbbreviation("08-30-1994", "MM-DD-YYYY"), "Tue");
  EXPECT_EQ(WeekdayAbbreviation("12-31-1969", "MM-DD-YYYY"), "Wed");
  EXPECT_EQ(WeekdayAbbreviation("08-30-1994", "nonsense"), "Sun");
  EXPECT_EQ(WeekdayAbbreviation("01--5-1800", "MM-DD-YYYY"), "");     // day number -5
  EXPECT_EQ(WeekdayAbbreviation("01-01-1800", "MM-DD-YYYY"), "Mon");  // nothing counted before 1900
}

TEST(MonthAbbreviation, NamesAndOutOfRange) {
  EXPECT_EQ(MonthAbbreviation(1), "Jan");
  EXPECT_EQ(MonthAbbreviation(9), "Sep");
  EXPECT_EQ(MonthAbbreviation(12), "Dec");
  EXPECT_EQ(MonthAbbreviation(0), "");
  EXPECT_EQ(MonthAbbreviation(13), "");
  EXPECT_EQ(MonthAbbreviation(-1), "");
}

// 1900 divides by 100 but not by 400, so it is a common year; 2000 divides by both.
TEST(IsLeapYear, CenturyRule) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(1996));
  EXPECT_FALSE(IsLeapYear(1999));
}

}  // namespace
}  // namespace pexor
