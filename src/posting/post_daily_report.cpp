#include "posting/post_daily_report.hpp"

namespace pexor {

void PostDailyReport(Run& run) { (void)run; }

}  // namespace pexor
