#include "platform/clock.hpp"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pexor {

std::string DateText(const LocalDateTime& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", when.month, when.day, when.year);
  return text;
}

namespace {

LocalDateTime FromTm(const std::tm& local) {
  LocalDateTime when;
  when.year = local.tm_year + 1900;
  when.month = local.tm_mon + 1;
  when.day = local.tm_mday;
  when.hour = local.tm_hour;
  when.minute = local.tm_min;
  when.second = local.tm_sec;
  return when;
}

}  // namespace

LocalDateTime LocalNow() {
  return ZonedNow().local;
}

ZonedDateTime ZonedNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {FromTm(local), static_cast<std::int32_t>(local.tm_gmtoff)};
}

std::int64_t MonotonicMillis() {
  // The coarse clock (a few milliseconds of resolution) is several times cheaper to
  // read, and the frame pacing may read it at every step of the progress bar.
  timespec now{};
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0) {
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace pexor
