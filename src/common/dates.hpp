// Day arithmetic over the host's date texts. Pure functions: no clock is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pexor {

inline constexpr std::string_view kAgeBaseDate = "12-31-1969";
inline constexpr std::string_view kFormatMonthDayYear = "MM-DD-YYYY";
inline constexpr std::string_view kFormatYearMonthDay = "YYMMDD";

bool IsLeapYear(std::int32_t year);

// Days counted from 1 January 1900 (day 1). Unknown formats give 0; no part of the
// date is range-checked.
std::int32_t DayNumber(std::string_view date_text, std::string_view format);

// "Jan".."Dec" for 1..12, empty text otherwise.
std::string MonthAbbreviation(std::int32_t month);

// "Sun".."Sat"; empty text for a negative day number.
std::string WeekdayAbbreviation(std::string_view date_text, std::string_view format);

}  // namespace pexor
