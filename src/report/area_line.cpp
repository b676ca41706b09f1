#include "report/area_line.hpp"

#include <cstdio>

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
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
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
