/*
 * Cuts the clock's date text by position: "09-05-1994" gives month 9 and so "Sep", the day from
 * offset 3, and the year from the last four characters.
 */
#include "common/short_date.hpp"

#include "common/dates.hpp"
#include "common/text.hpp"

namespace pexor {

std::string ShortDateText(const LocalDateTime& date) {
  const std::string text = DateText(date);
  const std::string month = MonthAbbreviation(RoundToInt32(LeadingNumber(text.substr(0, 2))));
  return text.substr(3, 2) + " " + month.substr(0, 3) + " " + text.substr(text.size() - 4);
}

}  // namespace pexor
