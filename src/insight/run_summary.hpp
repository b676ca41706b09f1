// What the outputs beyond the report say about the run as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/run.hpp"
#include "insight/area_activity.hpp"
#include "insight/area_result.hpp"
#include "platform/clock.hpp"

namespace pexor {

struct ActivityTotals {
  std::int64_t areas = 0;
  std::int64_t posts = 0;
  std::int64_t posts_7d = 0;
  std::int64_t posts_30d = 0;
  std::int64_t undated = 0;
  std::int64_t dormant = 0;
  std::array<std::int64_t, kActivityDays> daily_posts{};
};

struct RunSummary {
  std::string program;  // the short name
  std::string version;
  std::string title;  // the report's title (CP437)
  ZonedDateTime generated;
  std::int32_t node = 0;
  std::int16_t network_id = 0;
  std::string network_name;  // CP437, empty when the network has none
  bool echo_tags = false;
  std::string order;  // "title", "minimum_age", "average_age" or "flow"
  std::int32_t dormant_days = 0;
  ActivityTotals totals;
  AreaResults areas;  // in the order of the report's lines
};

// What the summary says of the run as a whole, taken from it now: everything but the
// areas and their totals.
RunSummary SummaryHead(const Run& run, std::int32_t dormant_days, const ZonedDateTime& generated);
// Counts one more area into the totals.
void AddToTotals(ActivityTotals& totals, const AreaResult& area);

// "YYYY-MM-DDThh:mm:ss+hh:mm".
std::string IsoDateTime(const ZonedDateTime& when);

}  // namespace pexor
