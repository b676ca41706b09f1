// The progress bar on row 25 while an area's message base is read.
#pragma once

#include <cmath>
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

inline constexpr int kProgressScaleLength = static_cast<int>(kProgressScale.size());
// The filled length that stands for a wiped row.
inline constexpr int kProgressWiped = -1;

// Characters of the scale filled for a percentage: 0.7 times it, rounded half up, kept
// within the scale (above 100 the bar is simply full).
inline int FilledLength(float percentage) {
  const float scaled =
      std::floor(static_cast<float>(kProgressScaleLength) * percentage / 100.0f + 0.5f);
  if (!(scaled > 0.0f)) {
    return 0;
  }
  return scaled >= static_cast<float>(kProgressScaleLength) ? kProgressScaleLength
                                                            : static_cast<int>(scaled);
}

// Draws the row for a filled length (kProgressWiped wipes it), given what it shows now.
void RedrawProgress(Console& console, int filled, int shown);

// A percentage of 0 or more draws the bar, below 0 wipes the row. Afterwards the work
// region is current and the cursor is in column 1 of the row it was on. Inline: the
// scan calls it for every message, and nearly every call changes nothing (it still
// lets a frame held back by the pacing go out once it is due).
inline void ShowProgress(Console& console, float percentage) {
  const int filled = percentage < 0.0f ? kProgressWiped : FilledLength(percentage);
  const int shown = console.ShownProgress();
  if (shown == filled) {
    console.Present();
    return;
  }
  RedrawProgress(console, filled, shown);
}

}  // namespace pexor
