/*
 * Widens the text region to all 25 rows, so that clearing reaches every row and only row 25
 * scrolls.
 */
#include "console/screen_regions.hpp"

namespace pexor {

void ResetTextRegion(Console& console) {
  console.SetTextRegion(1, kScreenRows);
}

}  // namespace pexor
