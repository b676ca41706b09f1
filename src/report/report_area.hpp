// The per-area step of the report: scan the area's message base, write its line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/area_record.hpp"
#include "host/run.hpp"
#include "report/area_observer.hpp"
#include "report/base_read_ahead.hpp"
#include "report/day_number_cache.hpp"
#include "report/scan_block.hpp"

namespace pexor {

inline constexpr std::int16_t kMessageBaseChannel = 2;
inline constexpr std::int16_t kUnsortedLineChannel = 4;

// What the per-area step keeps from one area to the next: its read block, the day
// number of the date it last saw, the read-ahead of the coming bases, and who watches
// the areas (none: nothing more is done).
struct ScanState {
  ScanBlock block;
  DayNumberCache days;
  BaseReadAhead read_ahead;
  AreaObserver* observer = nullptr;
  // The MessageDir path, worked out at the first area: no slot changes after start-up.
  std::optional<std::string> message_dir;
  // Plain output: the progress row was wiped by the last area and nothing painted since.
  bool progress_row_wiped = false;
};

// The area's message base: MessageDir, "\", the area's file name and ".DAT".
std::string MessageBaseName(std::string_view message_dir, const AreaRecord& area);
std::string MessageBaseName(const Run& run, const AreaRecord& area);

void ReportArea(Run& run, std::int64_t record_number, ScanState& scan);

}  // namespace pexor
