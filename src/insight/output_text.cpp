#include "insight/output_text.hpp"

#include <charconv>
#include <chrono>

#include "report/area_statistics.hpp"

namespace pexor {

namespace {

void AppendDigits(std::string& out, unsigned value, int width) {
  char digits[16];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(width));
}

}  // namespace

void AppendWhole(std::string& out, std::int64_t value) {
  // Most are counts of a day or two digits: no conversion for them.
  if (value >= 0 && value < 10) {
    out += static_cast<char>('0' + value);
    return;
  }
  if (value >= 10 && value < 100) {
    const char two[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    out.append(two, 2);
    return;
  }
  char text[24];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void AppendShortest(std::string& out, float value) {
  char text[64];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void AppendIsoDate(std::string& out, std::int32_t day_number) {
  using namespace std::chrono;
  const year_month_day date{sys_days{1969y / December / 31} + days{day_number - kAgeBaseDayNumber}};
  AppendDigits(out, static_cast<unsigned>(static_cast<int>(date.year())), 4);
  out += '-';
  AppendDigits(out, static_cast<unsigned>(date.month()), 2);
  out += '-';
  AppendDigits(out, static_cast<unsigned>(date.day()), 2);
}

}  // namespace pexor
