// What the run keeps of one reported area for the outputs beyond the report.
#pragma once

#include <string>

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

}  // namespace pexor
