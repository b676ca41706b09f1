// Collects the result of every reported area during the scan: a small record per
// area, nothing per message.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "insight/area_result.hpp"
#include "report/area_observer.hpp"
#include "report/finish_report.hpp"

namespace pexor {

// The reported areas' results in area-list order, and their report lines apart: only
// the report order reads the lines, and the outputs go through the results many times.
struct CollectedAreas {
  AreaResults results;
  std::string lines;                   // each result's line without its line end, in turn
  std::vector<std::size_t> line_ends;  // where each one's line ends in lines

  void Add(const AreaResult& result, std::string_view line);
  // The line of the result added last.
  void AddLine(std::string_view line);
  std::string_view Line(std::size_t i) const;
};

class AreaCollector final : public AreaObserver {
 public:
  void BeginReport(std::int64_t area_records) override;
  void BeginArea() override;
  void CountBlock(const RecentTally& tally, std::int64_t posts,
                  std::int32_t today_day_number) override;
  void AreaReported(const AreaRecord& area, const AreaStatistics& statistics,
                    std::string_view line) override;
  void ScanNearsEnd() override;
  void EndScan(ScanBlock&& block) override;

  // What is done a few areas before the scan ends.
  void WhenScanNearsEnd(std::function<void()> step) { scan_nears_end_ = std::move(step); }
  // What is done when the scan ends: the areas are complete then.
  void WhenScanEnds(std::function<void()> step) { scan_ends_ = std::move(step); }
  // The results collected so far, complete: their room was reserved for every area at
  // the start, so they stay where they are, and the scan does not touch them again.
  std::span<AreaResult> ResultsSoFar() { return {areas_.results.data(), areas_.results.size()}; }
  // The areas handed over, leaving none.
  CollectedAreas TakeAreas() { return std::move(areas_); }
  // The scan's read block, kept from the end of the scan; nothing before.
  std::optional<ScanBlock> TakeSpareBlock() { return std::exchange(spare_block_, std::nullopt); }

 private:
  AreaActivity current_;
  CollectedAreas areas_;
  std::function<void()> scan_nears_end_;
  std::function<void()> scan_ends_;
  std::optional<ScanBlock> spare_block_;
};

// The results in the order of the report's lines: its ordering rule applied to their
// lines; an area whose title splits into two lines takes the place of its first.
AreaResults InReportOrder(CollectedAreas areas, const ReportOrder& order);

}  // namespace pexor
