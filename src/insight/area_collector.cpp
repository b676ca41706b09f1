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

void AreaCollector::CountPostedTimes(std::span<const std::int32_t> posted_times,
                                     std::int32_t today_day_number) {
  current_.Count(posted_times, today_day_number);
}

void AreaCollector::AreaReported(const AreaRecord& area, const AreaStatistics& statistics,
                                 std::string_view line) {
  results_.push_back({AreaBaseName(area), WithoutTrailingBlanks(area.AreaTitle), std::string(line),
                      statistics, current_});
}

std::vector<AreaResult> InReportOrder(std::vector<AreaResult> results, const ReportOrder& order) {
  std::stable_sort(results.begin(), results.end(),
                   [&order](const AreaResult& a, const AreaResult& b) {
                     const std::string_view x = FirstLine(a.line);
                     const std::string_view y = FirstLine(b.line);
                     return order.descending ? LineKeyLess(y, x, order.SortKeyColumn)
                                             : LineKeyLess(x, y, order.SortKeyColumn);
                   });
  return results;
}

}  // namespace pexor
