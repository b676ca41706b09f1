#include "report/area_line.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace pexor {

namespace {

// Long enough for any 64-bit number and any float with one decimal.
constexpr std::size_t kNumberRoom = 64;

void AppendField(std::string& line, std::string_view number, std::size_t width) {
  line += "   ";
  if (number.size() > width) {
    line += '%';
  } else {
    line.append(width - number.size(), ' ');
  }
  line += number;
}

std::string_view Whole(std::int64_t value, char (&text)[kNumberRoom]) {
  const auto end = std::to_chars(text, text + kNumberRoom, value).ptr;
  return {text, static_cast<std::size_t>(end - text)};
}

// As printf's "%.1f" of the float's exact value: ten times a float is exact in double
// (24 bits of mantissa times ten fit in 53), so rounding it to a whole number, ties to
// even as printf does, gives the same tenths. Huge values and a negative zero, which
// a report never holds, are left to printf.
std::string_view OneDecimal(float value, char (&text)[kNumberRoom]) {
  const double tenths = static_cast<double>(value) * 10.0;
  if (!(tenths >= 0.0 && tenths < 1e17) || std::signbit(value)) {
    const int length = std::snprintf(text, kNumberRoom, "%.1f", static_cast<double>(value));
    return {text, static_cast<std::size_t>(std::max(length, 0))};
  }
  const auto rounded = static_cast<std::uint64_t>(std::nearbyint(tenths));
  char* end = std::to_chars(text, text + kNumberRoom - 2, rounded / 10).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + rounded % 10);
  return {text, static_cast<std::size_t>(end - text)};
}

}  // namespace

std::string OneDecimal(float value) {
  char text[kNumberRoom];
  return std::string(OneDecimal(value, text));
}

std::string AreaLine(std::string_view area_title, const AreaStatistics& statistics) {
  std::string line;
  line.reserve(kAreaLineLength + 8);
  line.append(area_title.substr(0, kAreaTitleWidth));
  line.resize(kAreaTitleWidth, ' ');
  char text[kNumberRoom];
  AppendField(line, Whole(statistics.Posts, text), 6);
  AppendField(line, Whole(statistics.MaxAge, text), 6);
  AppendField(line, Whole(statistics.MinAge, text), 6);
  AppendField(line, OneDecimal(statistics.AverageAge, text), 8);
  AppendField(line, OneDecimal(statistics.Flow, text), 5);
  return line;
}

}  // namespace pexor
