#include "report/day_number_cache.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace pexor {
namespace {

TEST(DayNumberCache, FollowsTheDateAsItChanges) {
  DayNumberCache days;
  // Days counted from 31 Dec 1899 (1 Jan 1900 is day 1): the same date at later times,
  // then the day, the month and the year changing on their own, then back.
  struct Case {
    LocalDateTime when;
    std::int32_t day_number;
  } cases[] = {
      {{2024, 6, 15, 23, 59, 58}, 45457}, {{2024, 6, 15, 23, 59, 59}, 45457},
      {{2024, 6, 16, 0, 0, 0}, 45458},    {{2024, 7, 16, 0, 0, 0}, 45488},
      {{2025, 7, 16, 0, 0, 0}, 45853},    {{2024, 6, 15, 12, 0, 0}, 45457},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(days.Of(c.when), c.day_number)
        << c.when.year << "-" << c.when.month << "-" << c.when.day;
  }
}

}  // namespace
}  // namespace pexor
