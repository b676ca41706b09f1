// Numbers and dates as the outputs write them, appended to the text being built: a
// large host's page or document holds tens of thousands of them.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace pexor {

// Writes the decimal digits of value at at (room for 20 characters) and returns the
// end: the hot loops fill a buffer of their own and append it once.
inline char* WholeDigits(char* at, std::int64_t value) {
  // Most are counts of a day or two digits: no conversion for them.
  if (value >= 0 && value < 10) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  }
  if (value >= 10 && value < 100) {
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
    return at + 2;
  }
  return std::to_chars(at, at + 20, value).ptr;
}

// Writes text at at and returns the end, as WholeDigits does: a literal is copied by a
// move or two.
template <std::size_t N>
inline char* PutText(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}
inline char* PutText(char* at, std::string_view text) {
  return at + text.copy(at, text.size());
}

// True when every byte is printable ASCII: a host text that reads the same in CP437
// and in UTF-8.
inline bool IsPrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E)
      return false;
  }
  return true;
}

namespace detail {
inline constexpr auto kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c <= 0x7E; ++c)
    plain[static_cast<std::size_t>(c)] = true;
  for (const char c : std::string_view("\"\\&<>',"))
    plain[static_cast<unsigned char>(c)] = false;
  return plain;
}();
}  // namespace detail

// True when text reads the same in CP437 and in UTF-8 and no output escapes or quotes
// any of it: printable ASCII without " \ & < > ' or a comma. Most host texts are; each
// output copies them whole.
inline bool IsPlainText(std::string_view text) {
  for (const char c : text) {
    if (!detail::kPlainBytes[static_cast<unsigned char>(c)])
      return false;
  }
  return true;
}

// To a std::string or an OutputText.
template <typename Text>
void AppendWhole(Text& out, std::int64_t value) {
  char text[20];
  out.append(text, WholeDigits(text, value));
}
// "YYYY-MM-DD" of a day number (as DayNumber gives them) written at at (10
// characters); returns the end.
char* IsoDateDigits(char* at, std::int32_t day_number);
// The same appended to out.
template <typename Text>
void AppendIsoDate(Text& out, std::int32_t day_number) {
  char text[10];
  out.append(text, IsoDateDigits(text, day_number));
}

}  // namespace pexor
