/*
 * Gathers an area's activity block by block and answers questions about it. Count tallies raw
 * posted times and hands the tally to Add, which sums it and turns its ages into day numbers. The
 * queries measure ages from the day given with the last block.
 */
#include "insight/area_activity.hpp"

#include <algorithm>

#include "insight/output_text.hpp"
#include "report/area_statistics.hpp"

namespace pexor {

void AreaActivity::Add(const RecentTally& tally, std::int64_t posts,
                       std::int32_t today_day_number) {
  today = today_day_number;
  for (std::size_t k = 0; k < daily_posts.size(); ++k)
    daily_posts[k] += tally.PostsOfAge(k);
  undated += tally.undated;
  // posts includes the undated ones. With none dated, the tally's ages describe no post and must
  // not reach the newest and oldest day.
  const std::int64_t block_dated = posts - tally.undated;
  if (block_dated == 0)
    return;
  const auto newest =
      static_cast<std::int32_t>(today_day_number - static_cast<std::int64_t>(tally.fewest_days));
  const auto oldest = static_cast<std::int32_t>(today_day_number - tally.most_days);
  // The first dated block sets both days outright, as their initial 0 is itself a day number.
  // dated tells which block is first, so it is raised only afterwards.
  newest_day = dated == 0 ? newest : std::max(newest_day, newest);
  oldest_day = dated == 0 ? oldest : std::min(oldest_day, oldest);
  dated += block_dated;
}

void AreaActivity::Count(std::span<const std::int32_t> posted_times,
                         std::int32_t today_day_number) {
  RecentTally tally;
  tally.CountBlock(posted_times, today_day_number, [](std::int64_t) {});
  Add(tally, static_cast<std::int64_t>(posted_times.size()), today_day_number);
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
  // Widened before subtracting: a far negative day could take the difference out of 32 bits.
  return std::int64_t{today} - newest_day;
}

bool AreaActivity::Dormant(std::int32_t dormant_days) const {
  const std::optional<std::int64_t> age = NewestAge();
  // With a limit of 90, an age of 90 is not dormant and 91 is.
  return !age || *age > dormant_days;
}

std::string IsoDateOfDayNumber(std::int32_t day_number) {
  std::string date;
  AppendIsoDate(date, day_number);
  return date;
}

}  // namespace pexor
