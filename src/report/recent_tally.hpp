// The recent activity of one block of a base (for the outputs beyond the report),
// counted in the scan's own pass from the days it works out for the report's ages.
// Unlike those ages, a time of 0 or one after today is undated, and an old one keeps
// its real age.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "report/area_statistics.hpp"

namespace pexor {

struct RecentTally {
  static constexpr std::size_t kDays = 30;
  // Consecutive posts mostly share a bin: four sets, taken in turn, keep an increment
  // from waiting on the one before it.
  static constexpr std::size_t kSets = 4;

  // Per set, index k: the dated posts k days old; the last bin takes every other post.
  std::array<std::array<std::int64_t, kDays + 1>, kSets> by_age{};
  std::int64_t undated = 0;
  // The fewest and the most days of a dated post; no dated post leaves them as they are.
  std::uint64_t fewest_days = std::numeric_limits<std::uint64_t>::max();
  std::int64_t most_days = -1;

  // Counts the posted times of a block, aged against the day with the given number,
  // and hands the days of each, in order, to each_days (the report's own count).
  template <typename EachDays>
  void CountBlock(std::span<const std::int32_t> posted_times, std::int32_t today_day_number,
                  EachDays&& each_days) {
    // Time 0 lies in the window only on a clock within 30 days of it.
    if (DaysSincePosted(0, today_day_number) < static_cast<std::int64_t>(kDays))
      CountDays<true>(posted_times, today_day_number, each_days);
    else
      CountDays<false>(posted_times, today_day_number, each_days);
    CountUndatedAndExtremes(posted_times, today_day_number);
  }

  // The dated posts k days old (k below kDays).
  std::int64_t PostsOfAge(std::size_t k) const {
    std::int64_t posts = 0;
    for (const auto& set : by_age)
      posts += set[k];
    return posts;
  }

 private:
  // The bins, in the scan's own loop: a post in the future has negative days, beyond
  // every bin unsigned. No branch on the data.
  template <bool kZeroInWindow, typename EachDays>
  void CountDays(std::span<const std::int32_t> posted_times, std::int32_t today_day_number,
                 EachDays& each_days) {
    const auto count = [&](std::array<std::int64_t, kDays + 1>& bins, std::int32_t t) {
      const std::int64_t days = DaysSincePosted(t, today_day_number);
      each_days(days);
      std::uint64_t key = static_cast<std::uint64_t>(days);
      if constexpr (kZeroInWindow)
        key |= -static_cast<std::uint64_t>(t == 0);
      ++bins[std::min<std::uint64_t>(key, kDays)];
    };
    const std::size_t size = posted_times.size();
    std::size_t i = 0;
    for (; i + kSets <= size; i += kSets) {
      for (std::size_t set = 0; set < kSets; ++set)
        count(by_age[set], posted_times[i + set]);
    }
    for (; i < size; ++i)
      count(by_age[0], posted_times[i]);
  }

  // The undated posts and the days of the newest and oldest dated one, after the bins:
  // a pass of its own over the times, vectorized; a block with a time of 0 or one before
  // 1970 takes a second, full pass, four at a time.
  void CountUndatedAndExtremes(std::span<const std::int32_t> posted_times,
                               std::int32_t today_day_number);
  void CountUndatedNewestAndOldest(std::span<const std::int32_t> posted_times,
                                   std::int32_t today_day_number);
};

}  // namespace pexor
