#include "report/area_statistics.hpp"

#include "host/message_header.hpp"

namespace pexor {

std::int32_t MessageAge(std::int32_t posted_time, std::int32_t today_day_number) {
  // Floor division: a negative time lies on a day before the base date.
  const std::int64_t t = posted_time;
  const std::int64_t posted_day = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
  const std::int64_t age =
      static_cast<std::int64_t>(today_day_number) - kAgeBaseDayNumber - posted_day;
  if (age < 0 || age > kOldestCountedAge) return 0;
  return static_cast<std::int32_t>(age);
}

void AreaStatistics::Finish(std::int64_t base_length) {
  Posts = base_length / static_cast<std::int64_t>(kMessageHeaderSize);
  if (Posts <= 0) return;
  AverageAge = static_cast<float>(TotalAge) / static_cast<float>(Posts);
  if (AverageAge > 0.0f) {
    Flow = static_cast<float>(base_length) /
           (AverageAge * static_cast<float>(kMessageHeaderSize));
  } else {
    Flow = 0.0f;
  }
}

}  // namespace pexor
