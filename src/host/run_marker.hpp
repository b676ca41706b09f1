// The per-node run-marker log: present while a run lasts, tracing every open.
#pragma once

#include <string_view>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kMarkerOpen = "OPEN";
inline constexpr std::string_view kMarkerClose = "CLOSE";

// An action holding "OPEN" creates the log; any other closes it, changes to the report
// directory and removes the log from the directory it was created in. Both end with
// the cursor at row 23, column 1.
void RunMarker(Run& run, std::string_view action);

}  // namespace pexor
