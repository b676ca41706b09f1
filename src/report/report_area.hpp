// The per-area step of the report: scan the area's message base, write its line.
#pragma once

#include <cstdint>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::int16_t kMessageBaseChannel = 2;
inline constexpr std::int16_t kUnsortedLineChannel = 4;

void ReportArea(Run& run, std::int64_t record_number);

}  // namespace pexor
