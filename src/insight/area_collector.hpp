// Collects the result of every reported area during the scan: a small record per
// area, nothing per message.
#pragma once

#include <vector>

#include "insight/area_result.hpp"
#include "report/area_observer.hpp"
#include "report/finish_report.hpp"

namespace pexor {

class AreaCollector final : public AreaObserver {
 public:
  void BeginReport(std::int64_t area_records) override;
  void BeginArea() override;
  void CountBlock(const RecentTally& tally, std::int64_t posts,
                  std::int32_t today_day_number) override;
  void AreaReported(const AreaRecord& area, const AreaStatistics& statistics,
                    std::string_view line) override;

  // In area-list order.
  const std::vector<AreaResult>& Results() const { return results_; }
  // The results handed over, leaving none.
  std::vector<AreaResult> TakeResults() { return std::move(results_); }

 private:
  AreaActivity current_;
  std::vector<AreaResult> results_;
};

// The results in the order of the report's lines: its ordering rule applied to their
// lines; an area whose title splits into two lines takes the place of its first.
std::vector<AreaResult> InReportOrder(std::vector<AreaResult> results, const ReportOrder& order);

}  // namespace pexor
