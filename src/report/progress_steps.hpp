// The percentage the progress bar of a message base scan shows.
#pragma once

#include <cstdint>

namespace pexor {

// The percentage shown just before record i of count (both counted from 1) is read.
inline float ScanPercentage(std::int64_t i, std::int64_t count) {
  return static_cast<float>(i) / static_cast<float>(count) * 100.0f;
}

}  // namespace pexor
