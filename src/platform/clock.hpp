// The system clock: local date and time of day, and a monotonic clock for pacing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pexor {

struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The local date as "MM-DD-YYYY", the form every date routine expects.
std::string DateText(const LocalDateTime& when);

// Reads the system clock (local time, no zone arithmetic of our own).
LocalDateTime LocalNow();

// LocalNow, with the conversion to local time made once per second of the clock: a
// scan reads the clock at every block of every area.
class LocalClock {
 public:
  LocalDateTime operator()();

 private:
  std::int64_t second_ = 0;
  bool known_ = false;
  LocalDateTime local_;
};

// The local date and time with the zone's offset from UTC, for time stamps that other
// programs read.
struct ZonedDateTime {
  LocalDateTime local;
  std::int32_t utc_offset_seconds = 0;
};
ZonedDateTime ZonedNow();

// Milliseconds on a clock that never jumps, to a resolution of a few milliseconds.
std::int64_t MonotonicMillis();

// What a run uses to read the clock; tests substitute a fixed one.
using Clock = std::function<LocalDateTime()>;

}  // namespace pexor
