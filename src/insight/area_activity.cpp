#include "insight/area_activity.hpp"

#include <algorithm>
#include <limits>

#include "insight/output_text.hpp"
#include "report/area_statistics.hpp"

namespace pexor {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kWindowSeconds = kActivityDays * kSecondsPerDay;
// Bins of the window's count: the 30 ages, then one for every post outside it.
constexpr std::size_t kOutsideBin = kActivityDays;
constexpr std::size_t kBins = kActivityDays + 1;
// Consecutive posts mostly share a day: four sets of bins keep an increment from
// waiting on the one before it.
constexpr std::size_t kBinSets = 4;

// Floor division: a negative time lies on a day before the base date.
std::int64_t PostedDay(std::int32_t posted_time) {
  const std::int64_t t = posted_time;
  return t >= 0 ? t / kSecondsPerDay : -((-t + kSecondsPerDay - 1) / kSecondsPerDay);
}

std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void AreaActivity::Count(std::span<const std::int32_t> posted_times,
                         std::int32_t today_day_number) {
  today = today_day_number;
  const std::int64_t today_posted_day = today_day_number - kAgeBaseDayNumber;
  // Every time up to the last second of today is dated, unless it is 0.
  const std::int64_t last_second = (today_posted_day + 1) * kSecondsPerDay - 1;
  const std::int32_t last_dated = Clamped(last_second);
  const bool none_dated = last_second < std::numeric_limits<std::int32_t>::min();
  const std::int64_t window_start = (today_posted_day - (kActivityDays - 1)) * kSecondsPerDay;
  std::array<std::array<std::int64_t, kBins>, kBinSets> bins{};
  std::int64_t block_undated = 0;
  std::int32_t newest = std::numeric_limits<std::int32_t>::min();
  std::int32_t oldest = std::numeric_limits<std::int32_t>::max();
  // No branch on the data, and 32-bit arithmetic on the offset into the window: the
  // scan hands over every post of every base.
  for (std::size_t i = 0; i < posted_times.size(); ++i) {
    const std::int32_t t = posted_times[i];
    const bool is_undated = none_dated | (t == 0) | (t > last_dated);
    block_undated += is_undated;
    newest = std::max(newest, is_undated ? std::numeric_limits<std::int32_t>::min() : t);
    oldest = std::min(oldest, is_undated ? std::numeric_limits<std::int32_t>::max() : t);
    const std::int64_t offset = std::int64_t{t} - window_start;
    const bool inside = (static_cast<std::uint64_t>(offset) < kWindowSeconds) & (t != 0);
    const auto day =
        static_cast<std::uint32_t>(offset) / static_cast<std::uint32_t>(kSecondsPerDay);
    ++bins[i % kBinSets][inside ? kActivityDays - 1 - day : kOutsideBin];
  }
  for (const auto& set : bins) {
    for (std::size_t k = 0; k < daily_posts.size(); ++k)
      daily_posts[k] += set[k];
  }
  undated += block_undated;
  const std::int64_t block_dated = static_cast<std::int64_t>(posted_times.size()) - block_undated;
  if (block_dated == 0)
    return;
  const auto day_number = [](std::int32_t t) {
    return static_cast<std::int32_t>(PostedDay(t) + kAgeBaseDayNumber);
  };
  newest_day = dated == 0 ? day_number(newest) : std::max(newest_day, day_number(newest));
  oldest_day = dated == 0 ? day_number(oldest) : std::min(oldest_day, day_number(oldest));
  dated += block_dated;
}

std::int64_t AreaActivity::PostsWithin(int days) const {
  const int counted = std::clamp(days, 0, kActivityDays);
  std::int64_t posts = 0;
  for (int k = 0; k < counted; ++k)
    posts += daily_posts[static_cast<std::size_t>(k)];
  return posts;
}

std::optional<std::int64_t> AreaActivity::NewestAge() const {
  if (dated == 0)
    return std::nullopt;
  return std::int64_t{today} - newest_day;
}

bool AreaActivity::Dormant(std::int32_t dormant_days) const {
  const std::optional<std::int64_t> age = NewestAge();
  return !age || *age > dormant_days;
}

std::string IsoDateOfDayNumber(std::int32_t day_number) {
  std::string date;
  AppendIsoDate(date, day_number);
  return date;
}

}  // namespace pexor
