// The 11-character date of the title line and of the daily report, e.g. "05 Sep 1994".
#pragma once

#include <string>

#include "platform/clock.hpp"

namespace pexor {

// Built from the clock's "MM-DD-YYYY" text: the day, a blank, the month's first three
// letters, a blank, the year.
std::string ShortDateText(const LocalDateTime& date);

}  // namespace pexor
