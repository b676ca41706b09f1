// The progress bar on row 25 while an area's message base is read.
#pragma once

#include <string_view>

#include "console/console.hpp"

namespace pexor {

// Ten cells of 7: two 0xC4 lines, the label k5%, two more lines.
inline constexpr std::string_view kProgressScale =
    "\xC4\xC4"
    "05%\xC4\xC4\xC4\xC4"
    "15%\xC4\xC4\xC4\xC4"
    "25%\xC4\xC4\xC4\xC4"
    "35%\xC4\xC4\xC4\xC4"
    "45%\xC4\xC4\xC4\xC4"
    "55%\xC4\xC4\xC4\xC4"
    "65%\xC4\xC4\xC4\xC4"
    "75%\xC4\xC4\xC4\xC4"
    "85%\xC4\xC4\xC4\xC4"
    "95%\xC4\xC4";

// Characters of the scale filled for a percentage: 0.7 times it, rounded half up, kept
// within the scale (above 100 the bar is simply full).
int FilledLength(float percentage);

// A percentage of 0 or more draws the bar, below 0 wipes the row. Afterwards the work
// region is current and the cursor is in column 1 of the row it was on.
void ShowProgress(Console& console, float percentage);

}  // namespace pexor
