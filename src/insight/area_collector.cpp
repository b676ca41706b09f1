#include "insight/area_collector.hpp"

#include <algorithm>

#include "common/line_ordering.hpp"
#include "host/area_list.hpp"

namespace pexor {

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// The ordering splits the line file at CR LF, so a title holding one makes two lines.
std::string_view FirstLine(std::string_view line) {
  return line.substr(0, line.find("\r\n"));
}

}  // namespace

void AreaCollector::BeginReport(std::int64_t area_records) {
  // Room for every area at once: a vector grown by doubling moves its results each time
  // and takes fresh pages.
  results_.reserve(results_.size() +
                   static_cast<std::size_t>(std::max<std::int64_t>(area_records, 0)));
}

void AreaCollector::BeginArea() {
  current_ = AreaActivity();
}

void AreaCollector::CountBlock(const RecentTally& tally, std::int64_t posts,
                               std::int32_t today_day_number) {
  current_.Add(tally, posts, today_day_number);
}

void AreaCollector::AreaReported(const AreaRecord& area, const AreaStatistics& statistics,
                                 std::string_view line) {
  results_.push_back({AreaBaseName(area),
                      std::string(WithoutTrailingBlanks(area.AreaTitle)),
                      std::string(line),
                      statistics,
                      current_,
                      {}});
}

std::vector<AreaResult> InReportOrder(std::vector<AreaResult> results, const ReportOrder& order) {
  // The heads of the keys are worked out once: a large host's sort compares each line a
  // dozen times, and the heads mostly decide.
  struct Keyed {
    std::uint64_t head;
    std::string_view line;
  };
  std::vector<Keyed> keyed(results.size());
  std::vector<std::size_t> places(results.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    const std::string_view line = FirstLine(results[i].line);
    keyed[i] = {LineKeyHead(line, order.SortKeyColumn), line};
    places[i] = i;
  }
  const auto less = [&](std::size_t a, std::size_t b) {
    if (keyed[a].head != keyed[b].head)
      return keyed[a].head < keyed[b].head;
    return LineKeyLess(keyed[a].line, keyed[b].line, order.SortKeyColumn);
  };
  std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
    return order.descending ? less(b, a) : less(a, b);
  });
  // Moved into place within the vector, a cycle of the permutation at a time: a second
  // vector of results would be fresh memory, a fault per page.
  std::vector<bool> placed(results.size(), false);
  for (std::size_t start = 0; start < results.size(); ++start) {
    if (placed[start])
      continue;
    AreaResult first = std::move(results[start]);
    std::size_t at = start;
    while (places[at] != start) {
      results[at] = std::move(results[places[at]]);
      placed[at] = true;
      at = places[at];
    }
    results[at] = std::move(first);
    placed[at] = true;
  }
  return results;
}

}  // namespace pexor
