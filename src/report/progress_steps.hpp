// Where the progress bar of a message base scan changes, so the scan need not work the
// percentage out for every record to find out that nothing changes.
#pragma once

#include <cstdint>

namespace pexor {

// The percentage shown just before record i of count (both counted from 1) is read.
inline float ScanPercentage(std::int64_t i, std::int64_t count) {
  return static_cast<float>(i) / static_cast<float>(count) * 100.0f;
}

// The first record after record i whose percentage fills more of the bar than record
// i's; count + 1 when no later record does.
std::int64_t NextProgressStep(std::int64_t i, std::int64_t count);

}  // namespace pexor
