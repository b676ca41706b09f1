// The heading bar on row 9 over a cleared work region.
#pragma once

#include <string_view>

#include "console/console.hpp"

namespace pexor {

// Ends with the work region current and cleared, "Normal" colours, cursor at row 10.
void ShowHeading(Console& console, std::string_view heading);

}  // namespace pexor
