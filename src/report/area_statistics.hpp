// The figures of one area: posts, oldest and newest age, average age and flow.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pexor {

inline constexpr std::int32_t kAgeBaseDayNumber = 25567;  // 12-31-1969
inline constexpr std::int32_t kOldestCountedAge = 1500;
inline constexpr std::int32_t kNoMinimumYet = 99999;

// Days from the day of posted_time (seconds since the age base date) to the day with
// the given day number: negative for a time after that day. Inline: the scan works it
// out for every message.
inline std::int64_t DaysSincePosted(std::int32_t posted_time, std::int32_t today_day_number) {
  // Floor division, a negative time lying on a day before the base date: shifted by
  // whole days to be non-negative for every 32-bit time, then divided unsigned. No
  // branch on the data, so the scan's loop runs at the pace of its loads.
  constexpr std::int64_t kSecondsPerDay = 86400;
  constexpr std::int64_t kShiftDays = (std::int64_t{1} << 31) / kSecondsPerDay + 1;
  const auto shifted = static_cast<std::uint64_t>(posted_time + kShiftDays * kSecondsPerDay);
  const std::int64_t posted_day = static_cast<std::int64_t>(shifted / kSecondsPerDay) - kShiftDays;
  return static_cast<std::int64_t>(today_day_number) - kAgeBaseDayNumber - posted_day;
}

// The age the report counts for that many days: one in the future or beyond 1500 days
// is 0.
inline std::int32_t CountedAge(std::int64_t days) {
  // All ones when counted, else zero: a mask, as a choice compiles to a branch.
  const std::int64_t counted =
      -static_cast<std::int64_t>(static_cast<std::uint64_t>(days) <= kOldestCountedAge);
  return static_cast<std::int32_t>(days & counted);
}

// Age in days of a message posted at posted_time, on the day with the given day number.
inline std::int32_t MessageAge(std::int32_t posted_time, std::int32_t today_day_number) {
  return CountedAge(DaysSincePosted(posted_time, today_day_number));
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
    MinAge = std::min(MinAge, age);
    MaxAge = std::max(MaxAge, age);
  }

  // Posts, AverageAge and Flow from the base's length in bytes, in single precision.
  void Finish(std::int64_t base_length);
};

}  // namespace pexor
