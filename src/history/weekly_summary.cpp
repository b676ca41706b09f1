/*
 * Turns a host's stored daily counts into weekly series. SummarizeWeeks settles the host and its
 * last day, sizes the window, sets up a zero-filled series per area and adds each count to its
 * area and to the sum. Finish needs the filled weeks, and the sort comes last because it ranks by
 * the totals Finish sets.
 */
#include "history/weekly_summary.hpp"

#include <algorithm>
#include <map>

#include "history/history_records.hpp"
#include "history/iso_day.hpp"

namespace pexor {

namespace {

constexpr std::int64_t kDaysPerWeek = 7;

void Finish(AreaSeries& series) {
  series.total = 0;
  for (std::int64_t posts : series.weeks)
    series.total += posts;
  series.slope = WeeklySlope(series.weeks);
  series.trend = ClassifyTrend(series.weeks);
}

// Whole weeks back from the last day, no further than `from` reaches (a first week
// shorter than the others would tilt the trend), at least one.
int WeeksToShow(std::optional<int> weeks, bool since_given, std::int64_t from, std::int64_t last) {
  // Both end days count: days 100 to 129 are 30 days, so 4 whole weeks, and the 2 oldest days drop
  // out.
  const std::int64_t whole = std::max<std::int64_t>(1, (last - from + 1) / kDaysPerWeek);
  if (!weeks && since_given)
    return static_cast<int>(std::min<std::int64_t>(whole, kMostWeeks));
  return static_cast<int>(std::min<std::int64_t>(whole, weeks.value_or(kDefaultWeeks)));
}

}  // namespace

void OrderBusiestFirst(std::vector<AreaSeries>& areas) {
  std::stable_sort(areas.begin(), areas.end(), [](const AreaSeries& a, const AreaSeries& b) {
    if (a.total != b.total)
      return a.total > b.total;
    return a.file < b.file;
  });
}

std::optional<WeeklySummary> SummarizeWeeks(HistoryReader& reader, const HistoryFilter& filter,
                                            std::optional<int> weeks) {
  WeeklySummary summary;
  const std::optional<std::string> host =
      filter.host ? filter.host : reader.LatestHost(filter.network);
  if (!host)
    return std::nullopt;
  const std::optional<std::string> last_text = reader.LastDay(*host, filter.network);
  // A last day that does not parse is treated like a missing one.
  const std::optional<std::int64_t> last = last_text ? ParseIsoDay(*last_text) : std::nullopt;
  if (!last)
    return std::nullopt;
  summary.host = *host;
  summary.network = filter.network;
  if (filter.network)
    summary.network_name = reader.NetworkName(*host, *filter.network);
  // Before the first run's 30 days nothing is known: those weeks are not zeros.
  const std::optional<std::string> first_text = reader.FirstDay(*host);
  const std::int64_t first_run = first_text ? ParseIsoDay(*first_text).value_or(*last) : *last;
  // The first run's own day is one of the 30, hence the - 1: a first run on day 129 reaches back
  // to day 100.
  std::int64_t from = first_run - static_cast<std::int64_t>(kHistoryDays - 1);
  // `since` can only shorten the reach; one that does not parse changes nothing.
  if (filter.since)
    from = std::max(from, ParseIsoDay(*filter.since).value_or(from));

  const int count = WeeksToShow(weeks, filter.since.has_value(), from, *last);
  summary.last_day = *last;
  // For last day 129 and 4 weeks this is 102, and the weeks start on 102, 109, 116 and 123.
  summary.first_day = *last - count * kDaysPerWeek + 1;
  // The maximum matters when less than a week is known: with `from` 127 and last day 129 the one
  // week spans 123 to 129 but is shown as starting on 127.
  for (int w = 0; w < count; ++w)
    summary.week_starts.push_back(std::max(summary.first_day + w * kDaysPerWeek, from));

  HistoryFilter picked = filter;
  picked.host = *host;
  std::map<std::string, std::size_t> index;
  for (const HistoryAreaName& name : reader.Areas(picked)) {
    // Maps an area's key to its position in summary.areas, so that vector must keep its order
    // until the counts are added.
    index[name.area] = summary.areas.size();
    summary.areas.push_back({name.file, name.title, std::vector<std::int64_t>(count, 0)});
  }
  const std::int64_t counted_from = std::max(summary.first_day, from);
  picked.since = IsoDayText(counted_from);
  summary.all.weeks.assign(count, 0);
  for (const DailyCount& daily : reader.Counts(picked, IsoDayText(*last))) {
    const auto found = index.find(daily.area);
    const std::optional<std::int64_t> day = ParseIsoDay(daily.day);
    // Counts of unlisted areas are left out of the sum too, so it matches the areas shown. The day
    // limits also keep the week index below in range: day 115 gives (115 - 102) / 7 = 1.
    if (found == index.end() || !day || *day < counted_from || *day > *last)
      continue;
    const auto week = static_cast<std::size_t>((*day - summary.first_day) / kDaysPerWeek);
    summary.areas[found->second].weeks[week] += daily.posts;
    summary.all.weeks[week] += daily.posts;
  }
  for (AreaSeries& series : summary.areas)
    Finish(series);
  Finish(summary.all);
  OrderBusiestFirst(summary.areas);
  return summary;
}

}  // namespace pexor
