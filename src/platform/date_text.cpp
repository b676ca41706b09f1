/*
 * Pads a date's numbers with zeros: month 3, day 7, year 1995 becomes 03-07-1995.
 */
#include <cstdio>

#include "platform/clock.hpp"

namespace pexor {

std::string DateText(const LocalDateTime& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", when.month, when.day, when.year);
  return text;
}

}  // namespace pexor
