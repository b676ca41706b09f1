// The per-area step of the report: scan the area's message base, write its line.
#pragma once

#include <cstdint>

#include "host/run.hpp"
#include "report/scan_block.hpp"

namespace pexor {

inline constexpr std::int16_t kMessageBaseChannel = 2;
inline constexpr std::int16_t kUnsortedLineChannel = 4;

// block is the scan's read buffer, reused for every area.
void ReportArea(Run& run, std::int64_t record_number, ScanBlock& block);

}  // namespace pexor
