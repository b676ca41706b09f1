// Where the progress bar of a message base scan changes, so the scan need not work the
// percentage out for every record to find out that nothing changes.
#pragma once

#include <cstdint>

namespace pexor {

// The percentage shown just before record i of count (both counted from 1) is read.
inline float ScanPercentage(std::int64_t i, std::int64_t count) {
  return static_cast<float>(i) / static_cast<float>(count) * 100.0f;
}

// A record of the scan and the length of bar its percentage fills.
struct ProgressStep {
  std::int64_t record = 1;
  int filled = 0;
  bool operator==(const ProgressStep&) const = default;
};

// The first record of a scan of count records (count >= 1).
ProgressStep FirstProgressStep(std::int64_t count);

// The first record after step.record whose percentage fills more of the bar; its
// record is count + 1 when no later record does.
ProgressStep NextProgressStep(const ProgressStep& step, std::int64_t count);

}  // namespace pexor
