// What the report hands on to whoever watches its areas (the extension outputs): the
// posted times it scans and each reported area's result. Nothing watches by default.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/area_record.hpp"
#include "report/area_statistics.hpp"
#include "report/recent_tally.hpp"
#include "report/scan_block.hpp"

namespace pexor {

class AreaObserver {
 public:
  virtual ~AreaObserver() = default;

  // The report is about to go through that many records of the area list: at most as
  // many areas are reported.
  virtual void BeginReport(std::int64_t /*area_records*/) {}
  // A few areas before the last (at the first, on a small host): what comes after the
  // scan may get ready meanwhile.
  virtual void ScanNearsEnd() {}
  // The scan of a selected area's base begins.
  virtual void BeginArea() = 0;
  // The recent activity of one block of the base, that many posts, and the day number
  // of the date they were aged against.
  virtual void CountBlock(const RecentTally& tally, std::int64_t posts,
                          std::int32_t today_day_number) = 0;
  // The area's line was written: its record (the title as reported), its figures and
  // the line without its line end. An area with no posts gets no call.
  virtual void AreaReported(const AreaRecord& area, const AreaStatistics& statistics,
                            std::string_view line) = 0;
  // Every area was gone through; the report's closing steps come next. The scan needs
  // its read block no more: the observer may take it (memory already present).
  virtual void EndScan(ScanBlock&& /*block*/) {}
};

}  // namespace pexor
