#include "report/progress_steps.hpp"

#include <algorithm>

#include "console/progress_bar.hpp"

namespace pexor {

std::int64_t NextProgressStep(std::int64_t i, std::int64_t count) {
  if (i >= count)
    return count + 1;
  const int filled = FilledLength(ScanPercentage(i, count));
  if (filled >= kProgressScaleLength)
    return count + 1;
  const auto fills_more = [&](std::int64_t j) {
    return FilledLength(ScanPercentage(j, count)) > filled;
  };
  // The first record whose exact share, rounded half up to 70ths, passes filled:
  // j / count >= (filled + 0.5) / 70. Single precision moves it by a few records at
  // most, and the filled length never falls as the record number grows, so a short
  // walk finds the exact one.
  const std::int64_t estimate =
      (count * (2 * filled + 1) + 2 * kProgressScaleLength - 1) / (2 * kProgressScaleLength);
  std::int64_t j = std::clamp(estimate, i + 1, count);
  while (j > i + 1 && fills_more(j - 1))
    --j;
  while (j <= count && !fills_more(j))
    ++j;
  return j;
}

}  // namespace pexor
