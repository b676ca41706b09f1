#include "insight/area_collector.hpp"

#include <algorithm>

#include "common/line_ordering.hpp"
#include "host/area_list.hpp"

namespace pexor {

namespace {

std::string WithoutTrailingBlanks(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The ordering splits the line file at CR LF, so a title holding one makes two lines.
std::string_view FirstLine(std::string_view line) {
  return line.substr(0, line.find("\r\n"));
}

}  // namespace

void AreaCollector::BeginArea() {
  current_ = AreaActivity();
}

void AreaCollector::CountBlock(const RecentTally& tally, std::int64_t posts,
                               std::int32_t today_day_number) {
  current_.Add(tally, posts, today_day_number);
}

void AreaCollector::AreaReported(const AreaRecord& area, const AreaStatistics& statistics,
                                 std::string_view line) {
  results_.push_back({AreaBaseName(area), WithoutTrailingBlanks(area.AreaTitle), std::string(line),
                      statistics, current_});
}

std::vector<AreaResult> InReportOrder(std::vector<AreaResult> results, const ReportOrder& order) {
  // The first lines are found once, their places sorted, and each result then moved once.
  std::vector<std::string_view> first_lines(results.size());
  std::vector<std::size_t> places(results.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    first_lines[i] = FirstLine(results[i].line);
    places[i] = i;
  }
  std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
    return order.descending ? LineKeyLess(first_lines[b], first_lines[a], order.SortKeyColumn)
                            : LineKeyLess(first_lines[a], first_lines[b], order.SortKeyColumn);
  });
  std::vector<AreaResult> ordered;
  ordered.reserve(results.size());
  for (const std::size_t place : places)
    ordered.push_back(std::move(results[place]));
  return ordered;
}

}  // namespace pexor
