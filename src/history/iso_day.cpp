/*
 * Converts between ISO dates and day counts with the calendar of std::chrono. A text that
 * ParseIsoDay accepts comes back unchanged from IsoDayText: "1970-01-02" gives 1, and 1 gives
 * "1970-01-02".
 */
#include "history/iso_day.hpp"

#include <chrono>
#include <cstdio>

namespace pexor {

std::optional<std::int64_t> ParseIsoDay(std::string_view text) {
  // The fixed length and dashes make the positions below valid to read.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-')
    return std::nullopt;
  int fields[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    for (std::size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
      if (text[i] < '0' || text[i] > '9')
        return std::nullopt;
      fields[f] = fields[f] * 10 + (text[i] - '0');
    }
  }
  const std::chrono::year_month_day date{std::chrono::year(fields[0]),
                                         std::chrono::month(static_cast<unsigned>(fields[1])),
                                         std::chrono::day(static_cast<unsigned>(fields[2]))};
  // The digits alone would let 2023-02-29 or month 13 through; ok() refuses them. Year 0 is valid
  // to chrono, so it needs its own test.
  if (fields[0] < 1 || !date.ok())
    return std::nullopt;
  return std::chrono::sys_days(date).time_since_epoch().count();
}

std::string IsoDayText(std::int64_t day) {
  const std::chrono::year_month_day date{
      std::chrono::sys_days(std::chrono::days(static_cast<std::int32_t>(day)))};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace pexor
