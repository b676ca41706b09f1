// The figures of one area: posts, oldest and newest age, average age and flow.
#pragma once

#include <cstdint>

namespace pexor {

inline constexpr std::int32_t kAgeBaseDayNumber = 25567;  // 12-31-1969
inline constexpr std::int32_t kOldestCountedAge = 1500;
inline constexpr std::int32_t kNoMinimumYet = 99999;

// Age in days of a message posted at posted_time (seconds since the age base date),
// on the day with the given day number. Ages in the future or beyond 1500 days are 0.
std::int32_t MessageAge(std::int32_t posted_time, std::int32_t today_day_number);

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
    if (age < MinAge) MinAge = age;
    if (age > MaxAge) MaxAge = age;
  }

  // Posts, AverageAge and Flow from the base's length in bytes, in single precision.
  void Finish(std::int64_t base_length);
};

}  // namespace pexor
