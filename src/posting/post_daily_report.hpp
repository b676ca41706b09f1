// Posting the pending daily report, once a day, as a message to the sysop.
#pragma once

#include "host/run.hpp"

namespace pexor {

// The last step of start-up.
void PostDailyReport(Run& run);

}  // namespace pexor
