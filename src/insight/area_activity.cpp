#include "insight/area_activity.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "report/area_statistics.hpp"

namespace pexor {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Floor division: a negative time lies on a day before the base date.
std::int64_t PostedDay(std::int32_t posted_time) {
  const std::int64_t t = posted_time;
  return t >= 0 ? t / kSecondsPerDay : -((-t + kSecondsPerDay - 1) / kSecondsPerDay);
}

}  // namespace

void AreaActivity::Count(std::span<const std::int32_t> posted_times,
                         std::int32_t today_day_number) {
  today = today_day_number;
  const std::int64_t today_posted_day = today_day_number - kAgeBaseDayNumber;
  for (const std::int32_t posted_time : posted_times) {
    const std::int64_t day = PostedDay(posted_time);
    const std::int64_t age = today_posted_day - day;
    if (posted_time == 0 || age < 0) {
      ++undated;
      continue;
    }
    if (age < kActivityDays)
      ++daily_posts[static_cast<std::size_t>(age)];
    const auto day_number = static_cast<std::int32_t>(day + kAgeBaseDayNumber);
    if (dated == 0) {
      newest_day = day_number;
      oldest_day = day_number;
    } else {
      newest_day = std::max(newest_day, day_number);
      oldest_day = std::min(oldest_day, day_number);
    }
    ++dated;
  }
}

std::int64_t AreaActivity::PostsWithin(int days) const {
  const int counted = std::clamp(days, 0, kActivityDays);
  std::int64_t posts = 0;
  for (int k = 0; k < counted; ++k)
    posts += daily_posts[static_cast<std::size_t>(k)];
  return posts;
}

std::optional<std::int64_t> AreaActivity::NewestAge() const {
  if (dated == 0)
    return std::nullopt;
  return std::int64_t{today} - newest_day;
}

bool AreaActivity::Dormant(std::int32_t dormant_days) const {
  const std::optional<std::int64_t> age = NewestAge();
  return !age || *age > dormant_days;
}

std::string IsoDateOfDayNumber(std::int32_t day_number) {
  using namespace std::chrono;
  const year_month_day date{sys_days{1969y / December / 31} + days{day_number - kAgeBaseDayNumber}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace pexor
