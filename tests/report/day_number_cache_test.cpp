#include "report/day_number_cache.hpp"

#include <gtest/gtest.h>

#include "common/dates.hpp"

namespace pexor {
namespace {

TEST(DayNumberCache, FollowsTheDateAsItChanges) {
  DayNumberCache days;
  const auto expected = [](const LocalDateTime& when) {
    return DayNumber(DateText(when), kFormatMonthDayYear);
  };
  // The same date at later times, then each field changing on its own.
  for (const LocalDateTime when :
       {LocalDateTime{2024, 6, 15, 23, 59, 58}, LocalDateTime{2024, 6, 15, 23, 59, 59},
        LocalDateTime{2024, 6, 16, 0, 0, 0}, LocalDateTime{2024, 7, 16, 0, 0, 0},
        LocalDateTime{2025, 7, 16, 0, 0, 0}, LocalDateTime{2024, 6, 15, 12, 0, 0}}) {
    EXPECT_EQ(days.Of(when), expected(when)) << DateText(when);
  }
}

}  // namespace
}  // namespace pexor
