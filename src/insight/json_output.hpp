// The run as one JSON object.
#pragma once

#include <string>

#include "insight/run_summary.hpp"

namespace pexor {

std::string JsonText(const RunSummary& summary);

}  // namespace pexor
