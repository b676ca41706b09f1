/*
 * Turns an area's summed ages and base length into its averages.
 */
#include "report/area_statistics.hpp"

#include "host/message_header.hpp"

namespace pexor {

void AreaStatistics::Finish(std::int64_t base_length) {
  Posts = base_length / static_cast<std::int64_t>(kMessageHeaderSize);
  if (Posts <= 0)
    return;
  AverageAge = static_cast<float>(TotalAge) / static_cast<float>(Posts);
  if (AverageAge > 0.0f) {
    // Posts per day of average age: 10 whole records averaging 4 days give 2.5.
    Flow = static_cast<float>(base_length) / (AverageAge * static_cast<float>(kMessageHeaderSize));
  } else {
    Flow = 0.0f;
  }
}

}  // namespace pexor
