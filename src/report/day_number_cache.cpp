/*
 * Compares year, month and day with the last call's and converts through text only on a difference
 * or first use.
 */
#include "report/day_number_cache.hpp"

#include "common/dates.hpp"

namespace pexor {

std::int32_t DayNumberCache::Of(const LocalDateTime& when) {
  if (!known_ || when.year != year_ || when.month != month_ || when.day != day_) {
    number_ = DayNumber(DateText(when), kFormatMonthDayYear);
    year_ = when.year;
    month_ = when.month;
    day_ = when.day;
    known_ = true;
  }
  return number_;
}

}  // namespace pexor
