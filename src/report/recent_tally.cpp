#include "report/recent_tally.hpp"

#include <cstring>

#include "platform/vector_clones.hpp"

namespace pexor {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::size_t kLanes = 4;
using Lanes = std::int32_t __attribute__((vector_size(16)));

Lanes Splat(std::int32_t value) {
  return Lanes{value, value, value, value};
}

// Hands the times to take four at a time. A short last group is filled with 0,
// undated; returns minus the number of those fillers, to be added to the undated.
template <typename Take>
std::int64_t ForEachFour(std::span<const std::int32_t> posted_times, Take& take) {
  const std::size_t whole = posted_times.size() / kLanes * kLanes;
  for (std::size_t i = 0; i < whole; i += kLanes) {
    Lanes t;
    std::memcpy(&t, posted_times.data() + i, sizeof t);
    take(t);
  }
  if (whole < posted_times.size()) {
    Lanes t = Splat(0);
    std::memcpy(&t, posted_times.data() + whole,
                (posted_times.size() - whole) * sizeof(std::int32_t));
    take(t);
  }
  return -static_cast<std::int64_t>((kLanes - posted_times.size() % kLanes) % kLanes);
}

// The last second of the day with the given number that a 32-bit time holds; whether
// no 32-bit time lies on or before that day.
struct LastDated {
  std::int32_t time;
  bool none;
};

LastDated LastDatedTime(std::int32_t today_day_number) {
  // Every time up to the last second of today is dated, unless it is 0.
  const std::int64_t last_second = (DaysSincePosted(0, today_day_number) + 1) * kSecondsPerDay - 1;
  return {static_cast<std::int32_t>(
              std::clamp<std::int64_t>(last_second, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max())),
          last_second < std::numeric_limits<std::int32_t>::min()};
}

// What one plain pass over a block's times finds: the earliest time, the latest of those
// on or before the last dated second, and how many lie after it.
struct TimeSurvey {
  std::int32_t earliest;
  std::int32_t latest_dated;
  std::int32_t after;
};

// A plain loop, which the compiler vectorizes (with vector minima and maxima on a
// processor that has them). At most a block's records, so the count fits.
PEXOR_VECTOR_CLONES TimeSurvey SurveyTimes(const std::int32_t* times, std::size_t count,
                                           std::int32_t last_dated) {
  std::int32_t earliest = std::numeric_limits<std::int32_t>::max();
  std::int32_t latest_dated = std::numeric_limits<std::int32_t>::min();
  std::int32_t after = 0;
  // Masks, not choices: a choice here keeps the compiler from vectorizing.
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t t = times[i];
    const std::int32_t late = -static_cast<std::int32_t>(t > last_dated);
    earliest = std::min(earliest, t);
    latest_dated =
        std::max(latest_dated, (t & ~late) | (std::numeric_limits<std::int32_t>::min() & late));
    after -= late;
  }
  return {earliest, latest_dated, after};
}

}  // namespace

void RecentTally::CountUndatedAndExtremes(std::span<const std::int32_t> posted_times,
                                          std::int32_t today_day_number) {
  // Most blocks hold no time 0 and none before 1970: then the undated posts are those
  // after today, and the earliest time is the oldest dated post's where there is one.
  const LastDated dated = LastDatedTime(today_day_number);
  if (!dated.none && !posted_times.empty()) {
    const TimeSurvey survey = SurveyTimes(posted_times.data(), posted_times.size(), dated.time);
    if (survey.earliest > 0) {
      undated += survey.after;
      if (static_cast<std::size_t>(survey.after) < posted_times.size()) {
        fewest_days = std::min(fewest_days, static_cast<std::uint64_t>(DaysSincePosted(
                                                survey.latest_dated, today_day_number)));
        most_days = std::max(most_days, DaysSincePosted(survey.earliest, today_day_number));
      }
      return;
    }
  }
  // The rest (a time of 0, or one before 1970) take the full pass.
  CountUndatedNewestAndOldest(posted_times, today_day_number);
}

void RecentTally::CountUndatedNewestAndOldest(std::span<const std::int32_t> posted_times,
                                              std::int32_t today_day_number) {
  const LastDated dated = LastDatedTime(today_day_number);
  const std::int32_t last_dated = dated.time;
  const bool none_dated = dated.none;
  // Four at a time in 32-bit lanes (the compiler's vectors, so no one instruction set is
  // named).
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
  std::int64_t block_undated = ForEachFour(posted_times, take);
  std::int32_t newest = std::numeric_limits<std::int32_t>::min();
  std::int32_t oldest = std::numeric_limits<std::int32_t>::max();
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    block_undated += undated_lanes[lane];
    newest = std::max(newest, newest_lanes[lane]);
    oldest = std::min(oldest, oldest_lanes[lane]);
  }
  undated += block_undated;
  if (block_undated == static_cast<std::int64_t>(posted_times.size()))
    return;
  fewest_days =
      std::min(fewest_days, static_cast<std::uint64_t>(DaysSincePosted(newest, today_day_number)));
  most_days = std::max(most_days, DaysSincePosted(oldest, today_day_number));
}

}  // namespace pexor
