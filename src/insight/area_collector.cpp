#include "insight/area_collector.hpp"

#include <algorithm>
#include <stdexcept>

#include "common/line_ordering.hpp"
#include "host/area_list.hpp"
#include "platform/cache_fetch.hpp"
#include "report/area_line.hpp"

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

void CollectedAreas::Add(const AreaResult& result, std::string_view line) {
  results.push_back(result);
  AddLine(line);
}

void CollectedAreas::AddLine(std::string_view line) {
  lines.append(line);
  line_ends.push_back(lines.size());
}

std::string_view CollectedAreas::Line(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : line_ends[i - 1];
  return std::string_view(lines).substr(begin, line_ends[i] - begin);
}

void AreaCollector::BeginReport(std::int64_t area_records) {
  // Room for every area at once: a vector grown by doubling moves its results each time
  // and takes fresh pages. Its allocator makes the pages present in one step, not a
  // fault each as the results come.
  const auto records = static_cast<std::size_t>(std::max<std::int64_t>(area_records, 0));
  areas_.results.reserve(areas_.results.size() + records);
  // A line is as long as the report's mask as a rule.
  areas_.lines.reserve(areas_.lines.size() + records * kAreaLineLength);
  areas_.line_ends.reserve(areas_.line_ends.size() + records);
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
  // The room was reserved for every area: the results so far never move, as the
  // outputs' thread may be working on them.
  if (areas_.results.size() == areas_.results.capacity())
    throw std::logic_error("more areas reported than the area list holds");
  // Made in place: a result is some 500 bytes.
  AreaResult& result = areas_.results.emplace_back();
  result.file = AreaBaseName(area);
  result.title = WithoutTrailingBlanks(area.AreaTitle);
  result.statistics = statistics;
  result.activity = current_;
  areas_.AddLine(line);
}

void AreaCollector::ScanNearsEnd() {
  if (scan_nears_end_)
    scan_nears_end_();
}

void AreaCollector::EndScan(ScanBlock&& block) {
  spare_block_.emplace(std::move(block));
  if (scan_ends_)
    scan_ends_();
}

namespace {

// Where each result goes in report order: places[i] is the index of the result that
// comes i-th.
std::vector<std::size_t> ReportPlaces(const CollectedAreas& areas, const ReportOrder& order) {
  // The heads of the keys are worked out once: a large host's sort compares each line a
  // dozen times, and the heads mostly decide.
  struct Keyed {
    std::uint64_t head;
    std::string_view line;
    std::size_t place;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(areas.results.size());
  for (std::size_t i = 0; i < areas.results.size(); ++i) {
    const std::string_view line = FirstLine(areas.Line(i));
    keyed.push_back({LineKeyHead(line, order.SortKeyColumn), line, i});
  }
  // By head, then place: a stable ordering by head, with two numbers to compare.
  const bool descending = order.descending;
  std::sort(keyed.begin(), keyed.end(), [descending](const Keyed& a, const Keyed& b) {
    if (a.head != b.head)
      return descending ? b.head < a.head : a.head < b.head;
    return a.place < b.place;
  });
  // Lines with equal heads may still differ further on: each such run, short as a rule,
  // is put in order by the whole keys, equal ones keeping their places.
  const auto key_less = [descending, column = order.SortKeyColumn](const Keyed& a, const Keyed& b) {
    return descending ? LineKeyLess(b.line, a.line, column) : LineKeyLess(a.line, b.line, column);
  };
  // Keys of one length that the head holds whole are equal when their heads are.
  const std::size_t skip =
      order.SortKeyColumn > 1 ? static_cast<std::size_t>(order.SortKeyColumn) - 1 : 0;
  const auto key_size = [skip](const Keyed& k) {
    return k.line.size() > skip ? k.line.size() - skip : 0;
  };
  for (auto run = keyed.begin(); run != keyed.end();) {
    const auto end = std::find_if(run + 1, keyed.end(),
                                  [head = run->head](const Keyed& k) { return k.head != head; });
    const bool alike =
        key_size(*run) <= sizeof run->head &&
        std::all_of(run + 1, end, [&](const Keyed& k) { return key_size(k) == key_size(*run); });
    if (!alike)
      std::stable_sort(run, end, key_less);
    run = end;
  }
  std::vector<std::size_t> places(keyed.size());
  for (std::size_t i = 0; i < keyed.size(); ++i)
    places[i] = keyed[i].place;
  return places;
}

constexpr std::size_t kMovesAhead = 3;

// Each result moved to its place within the vector, a cycle of the permutation at a
// time: a second vector of results would be fresh memory, a fault per page.
void MoveIntoPlaces(AreaResults& results, const std::vector<std::size_t>& places) {
  std::vector<bool> placed(results.size(), false);
  for (std::size_t start = 0; start < results.size(); ++start) {
    if (placed[start])
      continue;
    AreaResult first = std::move(results[start]);
    std::size_t at = start;
    // The results are a megabyte and more, met in no order: the one a few moves on is
    // fetched while these are made (going round the cycle again past its end is harmless).
    std::size_t ahead = start;
    for (std::size_t k = 0; k < kMovesAhead; ++k)
      ahead = places[ahead];
    while (places[at] != start) {
      ahead = places[ahead];
      FetchAhead(&results[ahead], sizeof(AreaResult));
      results[at] = std::move(results[places[at]]);
      placed[at] = true;
      at = places[at];
    }
    results[at] = std::move(first);
    placed[at] = true;
  }
}

}  // namespace

AreaResults InReportOrder(CollectedAreas areas, const ReportOrder& order) {
  const std::vector<std::size_t> places = ReportPlaces(areas, order);
  MoveIntoPlaces(areas.results, places);
  return std::move(areas.results);
}

}  // namespace pexor
