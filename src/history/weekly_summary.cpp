#include "history/weekly_summary.hpp"

#include <algorithm>
#include <map>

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

int WeeksToShow(std::optional<int> weeks, std::optional<std::int64_t> since, std::int64_t last) {
  if (weeks)
    return *weeks;
  if (!since)
    return kDefaultWeeks;
  const std::int64_t days = last - *since + 1;
  const std::int64_t needed = (days + kDaysPerWeek - 1) / kDaysPerWeek;
  return static_cast<int>(std::clamp<std::int64_t>(needed, 1, kMostWeeks));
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
  const std::optional<std::int64_t> last = last_text ? ParseIsoDay(*last_text) : std::nullopt;
  if (!last)
    return std::nullopt;
  summary.host = *host;
  summary.network = filter.network;
  if (filter.network)
    summary.network_name = reader.NetworkName(*host, *filter.network);
  const std::optional<std::int64_t> since =
      filter.since ? ParseIsoDay(*filter.since) : std::nullopt;

  const int count = WeeksToShow(weeks, since, *last);
  summary.last_day = *last;
  summary.first_day = *last - count * kDaysPerWeek + 1;
  for (int w = 0; w < count; ++w) {
    const std::int64_t start = summary.first_day + w * kDaysPerWeek;
    summary.week_starts.push_back(since ? std::max(start, *since) : start);
  }

  HistoryFilter picked = filter;
  picked.host = *host;
  std::map<std::string, std::size_t> index;
  for (const HistoryAreaName& name : reader.Areas(picked)) {
    index[name.area] = summary.areas.size();
    summary.areas.push_back({name.file, name.title, std::vector<std::int64_t>(count, 0)});
  }
  const std::int64_t counted_from = since ? std::max(summary.first_day, *since) : summary.first_day;
  picked.since = IsoDayText(counted_from);
  summary.all.weeks.assign(count, 0);
  for (const DailyCount& daily : reader.Counts(picked, IsoDayText(*last))) {
    const auto found = index.find(daily.area);
    const std::optional<std::int64_t> day = ParseIsoDay(daily.day);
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
