// The per-area step of the report: scan the area's message base, write its line.
#pragma once

#include <cstdint>

#include "host/run.hpp"
#include "report/area_observer.hpp"
#include "report/day_number_cache.hpp"
#include "report/scan_block.hpp"

namespace pexor {

inline constexpr std::int16_t kMessageBaseChannel = 2;
inline constexpr std::int16_t kUnsortedLineChannel = 4;

// What the per-area step keeps from one area to the next: its read block, the day
// number of the date it last saw, and who watches the areas (none: nothing more is
// done).
struct ScanState {
  ScanBlock block;
  DayNumberCache days;
  AreaObserver* observer = nullptr;
};

void ReportArea(Run& run, std::int64_t record_number, ScanState& scan);

}  // namespace pexor
