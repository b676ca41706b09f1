#include "insight/area_activity.hpp"

#include <algorithm>
#include <cstring>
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
constexpr std::size_t kLanes = 4;
using Lanes = std::int32_t __attribute__((vector_size(16)));

Lanes Splat(std::int32_t value) {
  return Lanes{value, value, value, value};
}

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
  // First the times alone, four at a time in 32-bit lanes (the compiler's vectors, so
  // no one instruction set is named): how many are undated, the newest and oldest of
  // the others. A short last group is filled with 0, undated, and taken off again.
  const Lanes last = Splat(last_dated);
  const Lanes none = Splat(none_dated ? -1 : 0);
  const Lanes zero = Splat(0);
  Lanes undated_lanes = zero;
  Lanes newest_lanes = Splat(std::numeric_limits<std::int32_t>::min());
  Lanes oldest_lanes = Splat(std::numeric_limits<std::int32_t>::max());
  const auto take = [&](Lanes t) {
    const Lanes is_undated = none | (t == zero) | (t > last);
    undated_lanes -= is_undated;
    const Lanes as_newest = (t & ~is_undated) | (newest_lanes & is_undated);
    const Lanes as_oldest = (t & ~is_undated) | (oldest_lanes & is_undated);
    const Lanes later = as_newest > newest_lanes;
    const Lanes earlier = as_oldest < oldest_lanes;
    newest_lanes = (as_newest & later) | (newest_lanes & ~later);
    oldest_lanes = (as_oldest & earlier) | (oldest_lanes & ~earlier);
  };
  const std::size_t whole = posted_times.size() / kLanes * kLanes;
  for (std::size_t i = 0; i < whole; i += kLanes) {
    Lanes t;
    std::memcpy(&t, posted_times.data() + i, sizeof t);
    take(t);
  }
  if (whole < posted_times.size()) {
    Lanes t = zero;
    std::memcpy(&t, posted_times.data() + whole,
                (posted_times.size() - whole) * sizeof(std::int32_t));
    take(t);
  }
  std::int64_t block_undated =
      -static_cast<std::int64_t>((kLanes - posted_times.size() % kLanes) % kLanes);
  std::int32_t newest = std::numeric_limits<std::int32_t>::min();
  std::int32_t oldest = std::numeric_limits<std::int32_t>::max();
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    block_undated += undated_lanes[lane];
    newest = std::max(newest, newest_lanes[lane]);
    oldest = std::min(oldest, oldest_lanes[lane]);
  }
  // Then the days of the window. Where the window lies within 32-bit times and not
  // on time 0 (any date from 1970 to 2037), a post's day in it is its 32-bit offset
  // divided, and every other post falls into the last bin; no branch on the data.
  std::array<std::array<std::int64_t, kBins>, kBinSets> bins{};
  const bool fast = window_start > 0 &&
                    window_start <= std::numeric_limits<std::int32_t>::max() - kWindowSeconds + 1;
  const auto start = static_cast<std::uint32_t>(window_start);
  const auto window_bin = [start](std::int32_t t) {
    const std::uint32_t day =
        (static_cast<std::uint32_t>(t) - start) / static_cast<std::uint32_t>(kSecondsPerDay);
    return std::min<std::uint32_t>(day, kOutsideBin);
  };
  // A block whose newest dated post is older than the window has nothing in it: in a
  // base in posting order, every block but the last few.
  const bool any_in_window = std::int64_t{newest} >= window_start;
  if (any_in_window && fast) {
    // Four at a time, each into bins of its own.
    std::size_t i = 0;
    for (; i + kBinSets <= posted_times.size(); i += kBinSets) {
      for (std::size_t lane = 0; lane < kBinSets; ++lane)
        ++bins[lane][window_bin(posted_times[i + lane])];
    }
    for (; i < posted_times.size(); ++i)
      ++bins[0][window_bin(posted_times[i])];
  } else if (any_in_window) {
    for (const std::int32_t t : posted_times) {
      const std::int64_t offset = std::int64_t{t} - window_start;
      const bool inside = static_cast<std::uint64_t>(offset) < kWindowSeconds && t != 0;
      ++bins[0][inside ? static_cast<std::size_t>(offset / kSecondsPerDay) : kOutsideBin];
    }
  }
  // Bin k holds the posts of the window's day k, its first being 29 days ago.
  for (const auto& set : bins) {
    for (std::size_t k = 0; k < daily_posts.size(); ++k)
      daily_posts[kActivityDays - 1 - k] += set[k];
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
