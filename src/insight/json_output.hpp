// The run as one JSON object.
#pragma once

#include <string>

#include "insight/run_summary.hpp"

namespace pexor {

std::string JsonText(const RunSummary& summary);
// The same into text, emptied first: one buffer serves every output in turn.
void JsonText(const RunSummary& summary, std::string& text);

}  // namespace pexor
