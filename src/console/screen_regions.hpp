// The fixed layout: title area, heading row, work region and progress row.
#pragma once

#include "console/console.hpp"

namespace pexor {

inline constexpr int kTitleAreaTop = 1;
inline constexpr int kHeadingRow = 9;
inline constexpr int kWorkRegionTop = 10;
inline constexpr int kWorkRegionBottom = 24;
inline constexpr int kProgressRow = 25;

// Makes the whole screen the text region; cursor and colours stay.
void ResetTextRegion(Console& console);

}  // namespace pexor
