// The day number of a clock date, worked out again only when the date changes: the
// message base scan asks for today's with every block it reads.
#pragma once

#include <cstdint>

#include "platform/clock.hpp"

namespace pexor {

class DayNumberCache {
 public:
  // DayNumber of the date's "MM-DD-YYYY" text.
  std::int32_t Of(const LocalDateTime& when);

 private:
  bool known_ = false;
  int year_ = 0;
  int month_ = 0;
  int day_ = 0;
  std::int32_t number_ = 0;
};

}  // namespace pexor
