// The run as one self-contained web page: inline CSS and SVG, a small inline script
// that sorts the table, nothing fetched from anywhere.
#pragma once

#include <string>

#include "insight/run_summary.hpp"

namespace pexor {

std::string HtmlPage(const RunSummary& summary);
// The same into text, emptied first: one buffer serves every output in turn.
void HtmlPage(const RunSummary& summary, std::string& text);

}  // namespace pexor
