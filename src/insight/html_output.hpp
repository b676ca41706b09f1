// The run as one self-contained web page: inline CSS and SVG, a small inline script
// that sorts the table, nothing fetched from anywhere.
#pragma once

#include <string>

#include "insight/run_summary.hpp"
#include "insight/text_sink.hpp"

namespace pexor {

std::string HtmlPage(const RunSummary& summary);
// The same into sink, which starts empty, a row at a time.
void HtmlPage(const RunSummary& summary, TextSink& sink);

}  // namespace pexor
