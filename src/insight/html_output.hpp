// The run as one self-contained web page: inline CSS and SVG, a small inline script
// that sorts the table, nothing fetched from anywhere.
#pragma once

#include <string>

#include "insight/run_summary.hpp"

namespace pexor {

std::string HtmlPage(const RunSummary& summary);

}  // namespace pexor
