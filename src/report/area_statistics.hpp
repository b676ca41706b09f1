// The figures of one area: posts, oldest and newest age, average age and flow.
#pragma once

#include <cstdint>

namespace pexor {

inline constexpr std::int32_t kAgeBaseDayNumber = 25567;  // 12-31-1969
inline constexpr std::int32_t kOldestCountedAge = 1500;
inline constexpr std::int32_t kNoMinimumYet = 99999;

// Age in days of a message posted at posted_time (seconds since the age base date),
// on the day with the given day number. Ages in the future or beyond 1500 days are 0.
// Inline: the scan works it out for every message.
inline std::int32_t MessageAge(std::int32_t posted_time, std::int32_t today_day_number) {
  // Floor division: a negative time lies on a day before the base date.
  const std::int64_t t = posted_time;
  const std::int64_t posted_day = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
  const std::int64_t age =
      static_cast<std::int64_t>(today_day_number) - kAgeBaseDayNumber - posted_day;
  if (age < 0 || age > kOldestCountedAge)
    return 0;
  return static_cast<std::int32_t>(age);
}

struct AreaStatistics {
  // Whole records of the base; 64-bit so that no file size can overflow them.
  std::int64_t Posts = 0;
  std::int32_t MaxAge = 0;
  std::int32_t MinAge = kNoMinimumYet;
  std::int64_t TotalAge = 0;
  float AverageAge = 0.0f;
  float Flow = 0.0f;

  void Count(std::int32_t age) {
    TotalAge += age;
    if (age < MinAge)
      MinAge = age;
    if (age > MaxAge)
      MaxAge = age;
  }

  // Posts, AverageAge and Flow from the base's length in bytes, in single precision.
  void Finish(std::int64_t base_length);
};

}  // namespace pexor
