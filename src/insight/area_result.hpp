// What the run keeps of one reported area for the outputs beyond the report.
#pragma once

#include <stdexcept>
#include <string>

#include "host/area_record.hpp"
#include "insight/area_activity.hpp"
#include "insight/area_figures.hpp"
#include "report/area_statistics.hpp"

namespace pexor {

struct AreaResult {
  std::string file;   // the area's file name without trailing blanks or ".DAT" (CP437)
  std::string title;  // the title as reported, trailing blanks removed (CP437)
  std::string line;   // the report line as written, without its line end
  AreaStatistics statistics;
  AreaActivity activity;
  // Worked out from the two above when the run is summarized.
  AreaFigures figures;
};

// The outputs lay an area out in buffers of a fixed size, for texts as long as the area
// record's fields at most: a longer one is a std::length_error.
inline void CheckFitsAreaRecord(const AreaResult& area) {
  if (area.file.size() > kAreaFileNameWidth || area.title.size() > kAreaTitleWidth)
    throw std::length_error("an area's file name or title is longer than its record's field");
}

}  // namespace pexor
