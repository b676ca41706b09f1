// The run as one JSON object.
#pragma once

#include <string>

#include "insight/run_summary.hpp"
#include "insight/text_sink.hpp"

namespace pexor {

std::string JsonText(const RunSummary& summary);
// The same into sink, which starts empty, a row at a time.
void JsonText(const RunSummary& summary, TextSink& sink);

}  // namespace pexor
