/*
 * Turns date text in one of two layouts into a day count, where 1 is 1 January 1900, and derives
 * weekday names from it. DayNumber first rearranges the text into year, month and day digits, then
 * counts by formula; WeekdayAbbreviation takes that count modulo 7.
 */
#include "common/dates.hpp"

#include <array>

#include "common/text.hpp"

namespace pexor {

namespace {

// BASIC-style substrings: out-of-range parts give what exists.
std::string_view Left(std::string_view s, std::size_t n) {
  return s.substr(0, n);
}
std::string_view Right(std::string_view s, std::size_t n) {
  return n >= s.size() ? s : s.substr(s.size() - n);
}
std::string_view Mid(std::string_view s, std::size_t start, std::size_t n) {
  return start > s.size() ? std::string_view{} : s.substr(start - 1, n);
}

std::int32_t PieceValue(std::string_view piece) {
  return RoundToInt32(LeadingNumber(piece));
}

// Leap years in 1..n for n >= 0.
std::int64_t LeapsUpTo(std::int64_t n) {
  return n / 4 - n / 100 + n / 400;
}

}  // namespace

bool IsLeapYear(std::int32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int32_t DayNumber(std::string_view date_text, std::string_view format) {
  const std::string upper = UpperAscii(format);
  std::string digits;
  if (upper == kFormatYearMonthDay) {
    digits = "19" + std::string(date_text);
  } else if (upper == kFormatMonthDayYear) {
    // Both layouts end up as year, month, day: 03-01-1995 becomes 19950301, its separators skipped
    // by position.
    digits = std::string(Right(date_text, 4)) + std::string(Left(date_text, 2)) +
             std::string(Mid(date_text, 4, 2));
  }
  const std::int32_t year = PieceValue(Left(digits, 4));
  const std::int32_t month = PieceValue(Mid(digits, 5, 2));
  const std::int32_t day = PieceValue(Right(digits, 2));

  // Closed form of counting the days of every year from 1900 to year - 1 and of
  // every month from 1 to month - 1 (months past 12 count as February).
  std::int64_t count = 0;
  // For 1995 this is 95 * 365 = 34675 days plus 483 - 460 = 23 leap days; 1900 and earlier years
  // add nothing.
  if (year > 1900) {
    const std::int64_t years = static_cast<std::int64_t>(year) - 1900;
    count += 365 * years + (LeapsUpTo(year - 1) - LeapsUpTo(1899));
  }
  const std::int64_t february = IsLeapYear(year) ? 29 : 28;
  static constexpr std::array<std::int64_t, 13> kBeforeMonth = {0,   31,  59,  90,  120, 151, 181,
                                                                212, 243, 273, 304, 334, 365};
  const std::int64_t months = month > 1 ? static_cast<std::int64_t>(month) - 1 : 0;
  if (months >= 1) {
    // Month 15 has 14 months before it: the table gives 365 for the first twelve, plus 1 in a leap
    // year, and the other two add February's length each.
    const std::int64_t whole = months < 12 ? months : 12;
    count += kBeforeMonth[static_cast<std::size_t>(whole)] + (whole >= 2 ? february - 28 : 0);
    if (months > 12)
      count += (months - 12) * february;
  }
  return static_cast<std::int32_t>(count + day);
}

std::string MonthAbbreviation(std::int32_t month) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12)
    return {};
  return std::string(kMonths[static_cast<std::size_t>(month - 1)]);
}

std::string WeekdayAbbreviation(std::string_view date_text, std::string_view format) {
  static constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                            "Thu", "Fri", "Sat"};
  // Day 1 was a Monday, so remainder 0 is Sunday; 1 March 1995 is day 34758, remainder 3, Wed. A
  // negative day number can leave a negative remainder, which must not index the table.
  const std::int32_t r = DayNumber(date_text, format) % 7;
  if (r < 0)
    return {};
  return std::string(kDays[static_cast<std::size_t>(r)]);
}

}  // namespace pexor
