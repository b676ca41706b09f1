#include "report/progress_steps.hpp"

#include <algorithm>

#include "console/progress_bar.hpp"

namespace pexor {

namespace {

int FilledAt(std::int64_t record, std::int64_t count) {
  return FilledLength(ScanPercentage(record, count));
}

}  // namespace

ProgressStep FirstProgressStep(std::int64_t count) {
  return {1, FilledAt(1, count)};
}

ProgressStep NextProgressStep(const ProgressStep& step, std::int64_t count) {
  const std::int64_t i = step.record;
  const int filled = step.filled;
  if (i >= count || filled >= kProgressScaleLength)
    return {count + 1, filled};
  const auto fills_more = [&](std::int64_t j) { return FilledAt(j, count) > filled; };
  // The first record whose exact share, rounded half up to 70ths, passes filled:
  // j / count >= (filled + 0.5) / 70. Single precision moves it by a few records at
  // most, and the filled length never falls as the record number grows, so a short
  // walk finds the exact one.
  const std::int64_t estimate =
      (count * (2 * filled + 1) + 2 * kProgressScaleLength - 1) / (2 * kProgressScaleLength);
  std::int64_t j = std::clamp(estimate, i + 1, count);
  while (j > i + 1 && fills_more(j - 1))
    --j;
  int next_filled = FilledAt(j, count);
  while (next_filled <= filled && j < count)
    next_filled = FilledAt(++j, count);
  if (next_filled <= filled)
    return {count + 1, filled};
  return {j, next_filled};
}

}  // namespace pexor
