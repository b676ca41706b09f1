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
