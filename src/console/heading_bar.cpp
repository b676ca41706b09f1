#include "console/heading_bar.hpp"

#include <string>

#include "console/colour_scheme.hpp"
#include "console/screen_regions.hpp"
#include "console/text_fit.hpp"

namespace pexor {

void ShowHeading(Console& console, std::string_view heading) {
  console.Atomically([&] {
    ResetTextRegion(console);
    // Wipes the whole row in the caller's colours; column 80 keeps this blank.
    console.MoveCursor(kHeadingRow, 1);
    console.Write(std::string(kScreenColumns, ' '));
    console.MoveCursor(kHeadingRow, 1);
    SelectScheme(console, kSchemeTitle);
    console.WriteLine(FitLeft(heading, kScreenColumns - 1));
    SelectScheme(console, kSchemeNormal);
    console.SetTextRegion(kWorkRegionTop, kWorkRegionBottom);
    console.ClearTextRegion();
  });
}

}  // namespace pexor
