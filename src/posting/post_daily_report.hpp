// Posting the pending daily report, once a day, as a message to the sysop.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kDailyReportSubject = " Daily Report for ";
inline constexpr std::size_t kReportDateLength = 11;

// The date a pending report was begun on: the last 11 characters of its first line, or
// the whole line when it is shorter.
std::string ReportDateText(std::string_view first_line);

// The last step of start-up: a pending report whose first line ends in another day's
// date is posted to the sysop and deleted; one of today stays for this run's report.
// Nothing is posted when the report could not be deleted afterwards, and a failed
// posting keeps it: either way a FileError. From the look to the removal the report's
// advisory lock is held; a report found posted already (a run killed before removing
// it) is removed without another posting.
void PostDailyReport(Run& run);

}  // namespace pexor
