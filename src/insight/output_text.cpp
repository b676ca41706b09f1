/*
 * Turns a day number into a calendar date and writes it as fixed-width digits into the caller's
 * buffer, without a terminating zero.
 */
#include "insight/output_text.hpp"

#include <chrono>

#include "report/area_statistics.hpp"

namespace pexor {

namespace {

// Fills from the right, so 7 in width 2 gives 07.
char* PutDigits(char* at, unsigned value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return at + width;
}

}  // namespace

char* IsoDateDigits(char* at, std::int32_t day_number) {
  using namespace std::chrono;
  // kAgeBaseDayNumber itself gives 1969-12-31, the next number 1970-01-01.
  const year_month_day date{sys_days{1969y / December / 31} + days{day_number - kAgeBaseDayNumber}};
  at = PutDigits(at, static_cast<unsigned>(static_cast<int>(date.year())), 4);
  *at++ = '-';
  at = PutDigits(at, static_cast<unsigned>(date.month()), 2);
  *at++ = '-';
  return PutDigits(at, static_cast<unsigned>(date.day()), 2);
}

}  // namespace pexor
