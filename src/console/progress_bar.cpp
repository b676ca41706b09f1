#include "console/progress_bar.hpp"

#include <cmath>
#include <string>

#include "console/colour_scheme.hpp"
#include "console/screen_regions.hpp"

namespace pexor {
namespace {

constexpr int kScaleLength = static_cast<int>(kProgressScale.size());
constexpr int kLeftMargin = 5;
constexpr int kRightMargin = 4;
constexpr int kRowWidth = kScreenColumns - 1;  // column 80 of the last row stays untouched
constexpr int kWiped = -1;

static_assert(kLeftMargin + kScaleLength + kRightMargin == kRowWidth);

}  // namespace

int FilledLength(float percentage) {
  const float scaled = std::floor(static_cast<float>(kScaleLength) * percentage / 100.0f + 0.5f);
  if (!(scaled > 0.0f)) {
    return 0;
  }
  return scaled >= static_cast<float>(kScaleLength) ? kScaleLength : static_cast<int>(scaled);
}

void ShowProgress(Console& console, float percentage) {
  const int filled = percentage < 0.0f ? kWiped : FilledLength(percentage);
  const int shown = console.ShownProgress();
  // The scan calls this for every message; most calls would redraw the same row.
  if (shown == filled) {
    console.Present();
    return;
  }
  console.Atomically([&] {
    const int row = console.CurrentRow();
    ResetTextRegion(console);
    if (shown >= 0 && filled > shown) {
      // Nothing has touched the screen since the last bar, which left "Normal" current:
      // only the newly filled part of the scale changes colour.
      console.MoveCursor(kProgressRow, kLeftMargin + 1 + shown);
      SelectScheme(console, kSchemeBar);
      console.Write(kProgressScale.substr(static_cast<std::size_t>(shown),
                                          static_cast<std::size_t>(filled - shown)));
      SelectScheme(console, kSchemeNormal);
    } else if (filled == kWiped) {
      console.MoveCursor(kProgressRow, 1);
      console.Write(std::string(kRowWidth, ' '));
    } else {
      console.MoveCursor(kProgressRow, 1);
      const auto count = static_cast<std::size_t>(filled);
      SelectScheme(console, kSchemeTitle);
      console.Write(std::string(kLeftMargin, ' '));
      SelectScheme(console, kSchemeBar);
      console.Write(kProgressScale.substr(0, count));
      SelectScheme(console, kSchemeCopyright);
      console.Write(kProgressScale.substr(count));
      SelectScheme(console, kSchemeTitle);
      console.Write(std::string(kRightMargin, ' '));
      SelectScheme(console, kSchemeNormal);
    }
    console.SetTextRegion(kWorkRegionTop, kWorkRegionBottom);
    console.MoveCursor(row, 1);
  });
  console.NoteProgress(filled);
}

}  // namespace pexor
