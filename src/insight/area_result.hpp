// What the run keeps of one reported area for the outputs beyond the report.
#pragma once

#include <type_traits>
#include <vector>

#include "host/area_record.hpp"
#include "insight/area_activity.hpp"
#include "insight/area_figures.hpp"
#include "insight/in_place_text.hpp"
#include "platform/fresh_memory.hpp"
#include "report/area_statistics.hpp"

namespace pexor {

// Trivially copied: thousands are made during the scan and put in order after it.
struct AreaResult {
  // The area's file name without trailing blanks or ".DAT" (CP437).
  InPlaceText<kAreaFileNameWidth> file;
  // The title as reported, trailing blanks removed (CP437).
  InPlaceText<kAreaTitleWidth> title;
  AreaStatistics statistics;
  AreaActivity activity;
  // Worked out from the two above when the run is summarized.
  AreaFigures figures;
};

static_assert(std::is_trivially_copyable_v<AreaResult>);

// A large host's results are a megabyte and more, reserved at once: in present room,
// large pages where the system has them, not a fault a page as they come.
using AreaResults = std::vector<AreaResult, PresentRoomAllocator<AreaResult>>;

}  // namespace pexor
