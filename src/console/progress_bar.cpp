#include "console/progress_bar.hpp"

#include <string>

#include "console/colour_scheme.hpp"
#include "console/screen_regions.hpp"

namespace pexor {
namespace {

constexpr int kLeftMargin = 5;
constexpr int kRightMargin = 4;
constexpr int kRowWidth = kScreenColumns - 1;  // column 80 of the last row stays untouched

static_assert(kLeftMargin + kProgressScaleLength + kRightMargin == kRowWidth);

}  // namespace

void RedrawProgress(Console& console, int filled, int shown) {
  if (shown >= 0 && filled > shown) {
    // Nothing has touched the screen since the last bar, which left the cursor in
    // column 1 of its row, the work region and "Normal" current: only the newly
    // filled part of the scale changes colour, in one step.
    if (const auto bar = SchemeColours(kSchemeBar)) {
      console.PaintAt(kProgressRow, kLeftMargin + 1 + shown,
                      kProgressScale.substr(static_cast<std::size_t>(shown),
                                            static_cast<std::size_t>(filled - shown)),
                      *bar);
    }
    console.NoteProgress(filled);
    return;
  }
  console.Atomically([&] {
    const int row = console.CurrentRow();
    ResetTextRegion(console);
    console.MoveCursor(kProgressRow, 1);
    if (filled == kProgressWiped) {
      console.Write(std::string(kRowWidth, ' '));
    } else {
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
