// Recent activity of one area, counted from the posted times the report's scan reads.
// Unlike the report's ages, an odd time is not folded into age 0: a time of 0, or one
// after the end of today, is undated; a very old or negative one keeps its real date.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "report/recent_tally.hpp"

namespace pexor {

inline constexpr int kActivityDays = static_cast<int>(RecentTally::kDays);

struct AreaActivity {
  // Index k: the dated posts of age k days (0 = today).
  std::array<std::int64_t, kActivityDays> daily_posts{};
  std::int64_t dated = 0;
  std::int64_t undated = 0;
  // Day numbers (as DayNumber gives them) of the newest and oldest dated post; only
  // meaningful when dated > 0.
  std::int32_t newest_day = 0;
  std::int32_t oldest_day = 0;
  // The day number the last posted times were counted against.
  std::int32_t today = 0;

  // One block's tally of that many posts, counted against the given day.
  void Add(const RecentTally& tally, std::int64_t posts, std::int32_t today_day_number);
  // The same from the posted times themselves.
  void Count(std::span<const std::int32_t> posted_times, std::int32_t today_day_number);

  // Dated posts of ages 0 to days - 1 (days at most kActivityDays).
  std::int64_t PostsWithin(int days) const;
  // Age in days of the newest dated post; nothing when there is none.
  std::optional<std::int64_t> NewestAge() const;
  // True when the newest dated post is more than dormant_days old, or there is none.
  bool Dormant(std::int32_t dormant_days) const;
};

// The ISO 8601 date ("YYYY-MM-DD") of a day number.
std::string IsoDateOfDayNumber(std::int32_t day_number);

}  // namespace pexor
