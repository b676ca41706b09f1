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
    // Locals, so that the increments of the bins do not send them through memory.
    std::int64_t block_undated = 0;
    std::uint64_t fewest = fewest_days;
    std::int64_t most = most_days;
    const auto count = [&](std::array<std::int64_t, kDays + 1>& bins, std::int32_t t) {
      const std::int64_t days = DaysSincePosted(t, today_day_number);
      each_days(days);
      // An undated post's key has its top bit set: above every dated one unsigned,
      // below them signed. No branch on the data.
      const std::uint64_t key =
          static_cast<std::uint64_t>(days) | -static_cast<std::uint64_t>(t == 0);
      ++bins[std::min<std::uint64_t>(key, kDays)];
      block_undated += static_cast<std::int64_t>(key >> 63);
      fewest = std::min(fewest, key);
      most = std::max(most, static_cast<std::int64_t>(key));
    };
    const std::size_t size = posted_times.size();
    std::size_t i = 0;
    for (; i + kSets <= size; i += kSets) {
      for (std::size_t set = 0; set < kSets; ++set)
        count(by_age[set], posted_times[i + set]);
    }
    for (; i < size; ++i)
      count(by_age[0], posted_times[i]);
    undated += block_undated;
    fewest_days = fewest;
    most_days = most;
  }

  // The dated posts k days old (k below kDays).
  std::int64_t PostsOfAge(std::size_t k) const {
    std::int64_t posts = 0;
    for (const auto& set : by_age)
      posts += set[k];
    return posts;
  }
};

}  // namespace pexor
