#include "platform/clock.hpp"

#include <windows.h>

namespace pexor {

namespace {

LocalDateTime FromSystemTime(const SYSTEMTIME& local) {
  LocalDateTime when;
  when.year = local.wYear;
  when.month = local.wMonth;
  when.day = local.wDay;
  when.hour = local.wHour;
  when.minute = local.wMinute;
  when.second = local.wSecond;
  return when;
}

std::int64_t Seconds(const SYSTEMTIME& when) {
  FILETIME file{};
  SystemTimeToFileTime(&when, &file);
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime);
  return ticks / 10'000'000;  // 100 ns ticks
}

}  // namespace

LocalDateTime LocalNow() {
  return ZonedNow().local;
}

ZonedDateTime ZonedNow() {
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  SYSTEMTIME local{};
  // The zone's rules for this moment, summer time included.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    local = utc;
  return {FromSystemTime(local), static_cast<std::int32_t>(Seconds(local) - Seconds(utc))};
}

std::int64_t MonotonicMillis() {
  // The tick count has the resolution of the system timer (about 16 ms), enough to pace
  // the screen's redraws.
  return static_cast<std::int64_t>(GetTickCount64());
}

}  // namespace pexor
