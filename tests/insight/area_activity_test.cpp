#include "insight/area_activity.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "report/area_statistics.hpp"

namespace pexor {
namespace {

constexpr std::int32_t kDay = 86400;
// 15 June 2024.
const std::int32_t kToday = DayNumber("06-15-2024", kFormatMonthDayYear);

// A time at noon of the day age days before today.
std::int32_t PostedAgo(std::int32_t age) {
  return (kToday - kAgeBaseDayNumber - age) * kDay + kDay / 2;
}

TEST(AreaActivity, CountsDatedPostsByAgeAndKeepsOddTimesApart) {
  std::vector<std::int32_t> times;
  for (const std::int32_t age : {0, 0, 3, 6, 7, 10, 29, 30, 31, 100, 2000})
    times.push_back(PostedAgo(age));
  // The last second of today is dated, the first of tomorrow and a time of 0 are not.
  times.push_back((kToday - kAgeBaseDayNumber + 1) * kDay - 1);
  times.push_back((kToday - kAgeBaseDayNumber + 1) * kDay);
  times.push_back(0);
  AreaActivity activity;
  // Counted in two blocks, as the scan hands them over.
  activity.Count(std::span(times).first(5), kToday);
  activity.Count(std::span(times).subspan(5), kToday);

  std::array<std::int64_t, kActivityDays> daily{};
  daily[0] = 3;
  daily[3] = daily[6] = daily[7] = daily[10] = daily[29] = 1;
  EXPECT_EQ(activity.daily_posts, daily);
  EXPECT_EQ(activity.PostsWithin(7), 5);
  EXPECT_EQ(activity.PostsWithin(kActivityDays), 8);
  EXPECT_EQ(activity.dated, 12);
  EXPECT_EQ(activity.undated, 2);
  EXPECT_EQ(IsoDateOfDayNumber(activity.newest_day), "2024-06-15");
  EXPECT_EQ(IsoDateOfDayNumber(activity.oldest_day), "2018-12-24");
  EXPECT_EQ(activity.NewestAge(), 0);
  EXPECT_FALSE(activity.Dormant(0));
}

TEST(AreaActivity, VeryOldAndNegativeTimesKeepTheirRealDates) {
  AreaActivity activity;
  const std::vector<std::int32_t> times = {-1, -kDay, -kDay - 1, 1, INT32_MIN};
  activity.Count(times, kToday);
  EXPECT_EQ(activity.undated, 0);
  EXPECT_EQ(IsoDateOfDayNumber(activity.newest_day), "1969-12-31");
  EXPECT_EQ(IsoDateOfDayNumber(activity.oldest_day), "1901-12-12");
  // The day before the base date, for the three negative times that lie on it.
  EXPECT_EQ(IsoDateOfDayNumber(kAgeBaseDayNumber - 1), "1969-12-30");
  EXPECT_EQ(IsoDateOfDayNumber(kAgeBaseDayNumber - 2), "1969-12-29");
  EXPECT_EQ(activity.PostsWithin(kActivityDays), 0);
}

TEST(AreaActivity, DormantWhenTheNewestPostIsOlderThanTheLimitOrThereIsNone) {
  AreaActivity old;
  const std::vector<std::int32_t> times = {PostedAgo(100), PostedAgo(120)};
  old.Count(times, kToday);
  EXPECT_TRUE(old.Dormant(90));
  EXPECT_TRUE(old.Dormant(99));
  EXPECT_FALSE(old.Dormant(100));

  AreaActivity undated;
  const std::vector<std::int32_t> zero = {0, 0};
  undated.Count(zero, kToday);
  EXPECT_EQ(undated.NewestAge(), std::nullopt);
  EXPECT_TRUE(undated.Dormant(36500));
}

}  // namespace
}  // namespace pexor

namespace pexor {
namespace {

TEST(AreaActivity, DaysNearTheEndsOfThe32BitTimes) {
  // Ten days after the base date the window reaches back before it, over time 0.
  AreaActivity early;
  const std::vector<std::int32_t> times = {0, 5 * kDay + 100, 10 * kDay, -kDay, 11 * kDay};
  early.Count(times, kAgeBaseDayNumber + 10);
  EXPECT_EQ(early.daily_posts[0], 1);
  EXPECT_EQ(early.daily_posts[5], 1);
  EXPECT_EQ(early.daily_posts[11], 1);
  EXPECT_EQ(early.PostsWithin(kActivityDays), 3);
  EXPECT_EQ(early.undated, 2);
  EXPECT_EQ(IsoDateOfDayNumber(early.oldest_day), "1969-12-30");

  // In 2040 no 32-bit time lies in the window or after today.
  AreaActivity late;
  const std::vector<std::int32_t> last = {0, INT32_MAX, INT32_MAX - kDay};
  late.Count(last, DayNumber("06-01-2040", kFormatMonthDayYear));
  EXPECT_EQ(late.PostsWithin(kActivityDays), 0);
  EXPECT_EQ(late.undated, 1);
  EXPECT_EQ(IsoDateOfDayNumber(late.newest_day), "2038-01-18");
  EXPECT_TRUE(late.Dormant(90));
}

}  // namespace
}  // namespace pexor

namespace pexor {
namespace {

TEST(AreaActivity, ABlockWhoseNewestPostIsOnTheWindowsFirstDay) {
  // The first second of the day 29 days ago is inside; the second before it is not.
  const std::int32_t first_second = (kToday - kAgeBaseDayNumber - 29) * kDay;
  AreaActivity activity;
  const std::vector<std::int32_t> times = {first_second - 1, first_second, PostedAgo(40)};
  activity.Count(times, kToday);
  EXPECT_EQ(activity.daily_posts[29], 1);
  EXPECT_EQ(activity.PostsWithin(kActivityDays), 1);
  EXPECT_EQ(activity.NewestAge(), 29);
}

}  // namespace
}  // namespace pexor

namespace pexor {
namespace {

// Blocks long enough for the vector loops and their tails, with and without the odd
// times that need the slower pass (0 and those before 1970).
TEST(AreaActivity, UndatedNewestAndOldestOfLongBlocks) {
  const std::int32_t tomorrow = (kToday - kAgeBaseDayNumber + 1) * kDay;
  const std::int32_t last_of_today = tomorrow - 1;
  struct Case {
    const char* name;
    std::vector<std::int32_t> times;
    std::int64_t undated;
    std::optional<const char*> newest;
    const char* oldest;
  };
  const std::vector<Case> cases = {
      {"future and old",
       {tomorrow, PostedAgo(40), tomorrow + 9 * kDay, PostedAgo(2000)},
       2,
       "2024-05-06",
       "2018-12-24"},
      {"the last second of today",
       {PostedAgo(3), last_of_today, tomorrow},
       1,
       "2024-06-15",
       "2024-06-12"},
      {"only the future", {tomorrow, tomorrow + kDay}, 2, std::nullopt, ""},
      {"future and time 0", {tomorrow, 0, PostedAgo(50)}, 2, "2024-04-26", "2024-04-26"},
      {"future and before 1970", {tomorrow, -kDay, PostedAgo(60)}, 1, "2024-04-16", "1969-12-30"},
  };
  for (const Case& c : cases) {
    // The same times again and again: the undated scale, the extremes stay.
    for (const std::size_t rounds : {1, 4, 10}) {
      std::vector<std::int32_t> block;
      for (std::size_t i = 0; i < rounds; ++i)
        block.insert(block.end(), c.times.begin(), c.times.end());
      AreaActivity activity;
      activity.Count(block, kToday);
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(block.size()) + " times");
      EXPECT_EQ(activity.undated, c.undated * static_cast<std::int64_t>(rounds));
      if (!c.newest) {
        EXPECT_EQ(activity.NewestAge(), std::nullopt);
        continue;
      }
      EXPECT_EQ(IsoDateOfDayNumber(activity.newest_day), *c.newest);
      EXPECT_EQ(IsoDateOfDayNumber(activity.oldest_day), c.oldest);
    }
  }
}

}  // namespace
}  // namespace pexor
