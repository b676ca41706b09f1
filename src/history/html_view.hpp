// The viewer's page: self-contained HTML with an inline SVG chart of weekly posts for
// all areas together and for each area, busiest and fading areas listed first.
#pragma once

#include <string>

#include "history/weekly_summary.hpp"

namespace pexor {

std::string HistoryPage(const WeeklySummary& summary);

}  // namespace pexor
