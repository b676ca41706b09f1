#include "platform/clock.hpp"

#include <windows.h>

namespace pexor {

LocalDateTime LocalNow() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  LocalDateTime when;
  when.year = local.wYear;
  when.month = local.wMonth;
  when.day = local.wDay;
  when.hour = local.wHour;
  when.minute = local.wMinute;
  when.second = local.wSecond;
  return when;
}

std::int64_t MonotonicMillis() {
  // The tick count has the resolution of the system timer (about 16 ms), enough to pace
  // the screen's redraws.
  return static_cast<std::int64_t>(GetTickCount64());
}

}  // namespace pexor
