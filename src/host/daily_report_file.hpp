// The pending daily report in the data directory: every run appends its report to it,
// the first run on a later day posts it.
#pragma once

#include <string>
#include <string_view>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kDailyReportExtension = ".REP";

// DataDir, "\", the short name and ".REP".
std::string DailyReportFile(const Run& run);

}  // namespace pexor
