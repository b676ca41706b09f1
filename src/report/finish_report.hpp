// The closing sequence: order the area lines into the report, finish it, append it to
// the pending daily report and close the run marker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kOptionMinimumAge = "/MINIMUMAGE";
inline constexpr std::string_view kOptionAverageAge = "/AVERAGEAGE";
inline constexpr std::string_view kOptionFlow = "/FLOW";

struct ReportOrder {
  std::int32_t SortKeyColumn = 1;
  bool descending = false;
};

// The first ordering option present decides, in the order of the constants above.
ReportOrder ReportOrderOf(std::string_view command_line);

void FinishReport(Run& run);

}  // namespace pexor
