#include "report/area_line.hpp"

#include <charconv>

namespace pexor {

namespace {

void AppendField(std::string& line, const std::string& number, std::size_t width) {
  line += "   ";
  if (number.size() > width) {
    line += '%';
  } else {
    line.append(width - number.size(), ' ');
  }
  line += number;
}

std::string Whole(std::int64_t value) {
  return std::to_string(value);
}

}  // namespace

std::string OneDecimal(float value) {
  // The exact value rounded as printf's "%.1f" rounds it; several times faster.
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                 std::chars_format::fixed, 1)
                       .ptr;
  return std::string(text, end);
}

std::string AreaLine(std::string_view area_title, const AreaStatistics& statistics) {
  std::string line(area_title.substr(0, kAreaTitleWidth));
  line.resize(kAreaTitleWidth, ' ');
  AppendField(line, Whole(statistics.Posts), 6);
  AppendField(line, Whole(statistics.MaxAge), 6);
  AppendField(line, Whole(statistics.MinAge), 6);
  AppendField(line, OneDecimal(statistics.AverageAge), 8);
  AppendField(line, OneDecimal(statistics.Flow), 5);
  return line;
}

}  // namespace pexor
