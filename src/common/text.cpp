/*
 * Searches text without regard to ASCII case, cuts it around what was found, and converts between
 * numbers and text. The cutting functions rest on the search's position counted from 1, where 0
 * means absent and makes them return the whole text. Reading a number and rounding it are separate
 * steps, and the rounding clamps instead of overflowing.
 */
#include "common/text.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace pexor {

namespace {

char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsNumberBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

template <typename Int>
Int RoundSaturating(double value) {
  // NaN compares false with both limits and would otherwise reach the cast, where its conversion
  // is undefined.
  if (std::isnan(value))
    return 0;
  const double rounded = std::nearbyint(value);  // default mode: ties to even
  // The limits are tested before the cast because converting an out-of-range double is undefined;
  // for 16 bits, 40000.0 gives 32767.
  if (rounded <= static_cast<double>(std::numeric_limits<Int>::min())) {
    return std::numeric_limits<Int>::min();
  }
  if (rounded >= static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::numeric_limits<Int>::max();
  }
  return static_cast<Int>(rounded);
}

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = UpperChar(c);
  return out;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = LowerChar(c);
  return out;
}

std::size_t FindNoCase(std::string_view text, std::string_view key) {
  if (key.size() > text.size())
    return 0;
  // The size check above keeps this unsigned subtraction from wrapping round.
  const std::size_t last = text.size() - key.size();
  for (std::size_t i = 0; i <= last; ++i) {
    std::size_t k = 0;
    while (k < key.size() && UpperChar(text[i + k]) == UpperChar(key[k]))
      ++k;
    if (k == key.size())
      return text.empty() ? 0 : i + 1;
  }
  return 0;
}

std::string TextBefore(std::string_view text, std::string_view key) {
  const std::size_t p = FindNoCase(text, key);
  if (p > 0)
    return std::string(text.substr(0, p - 1));
  return std::string(text);
}

std::string TextAfter(std::string_view text, std::string_view key) {
  const std::size_t p = FindNoCase(text, key);
  // For "A=B" and key "=", p is 2, so the rest starts at offset 2 - 1 + 1 = 2 and is "B".
  if (p > 0)
    return std::string(text.substr(p - 1 + key.size()));
  return std::string(text);
}

// Without the key, the delimiter is sought from the start of the text; without the delimiter,
// everything after the key is returned.
std::string TextBetween(std::string_view text, std::string_view key, std::string_view delimiter) {
  return TextBefore(TextAfter(text, key), delimiter);
}

std::string IntToText(std::int16_t n) {
  return std::to_string(n);
}

std::string LongToText(std::int32_t n) {
  return std::to_string(n);
}

double LeadingNumber(std::string_view text) {
  // Collect the number's characters with the blanks dropped, then convert once.
  std::string number;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && IsNumberBlank(text[i]))
      ++i;
  };
  auto take_digits = [&] {
    bool any = false;
    for (;;) {
      skip_blanks();
      if (i < text.size() && IsDigit(text[i])) {
        number += text[i++];
        any = true;
      } else {
        return any;
      }
    }
  };
  skip_blanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-')
      number += '-';
    ++i;
  }
  bool mantissa = take_digits();
  skip_blanks();
  if (i < text.size() && text[i] == '.') {
    number += '.';
    ++i;
    // The call stands first so that digits after the point are consumed even when some came before
    // it; the other order would short-circuit past them.
    mantissa = take_digits() || mantissa;
  }
  if (!mantissa)
    return 0.0;
  skip_blanks();
  if (i < text.size() && (UpperChar(text[i]) == 'E' || UpperChar(text[i]) == 'D')) {
    // An exponent letter without digits after it is not part of the number.
    const std::string mantissa_text = number;
    ++i;
    skip_blanks();
    // Both exponent letters are stored as "e", since strtod does not accept "D".
    number += 'e';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      number += text[i++];
    // In "1 2.5E+X" the "e" and the sign have been collected by now, so the saved copy is put back
    // and the result is 12.5.
    if (!take_digits())
      number = mantissa_text;
  }
  return std::strtod(number.c_str(), nullptr);
}

std::int16_t RoundToInt16(double value) {
  return RoundSaturating<std::int16_t>(value);
}

std::int32_t RoundToInt32(double value) {
  return RoundSaturating<std::int32_t>(value);
}

std::string CommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      line += ' ';
    line += argv[i];
  }
  // The explicit length 2 keeps the NUL in the search set; a view made from the bare literal would
  // end before it.
  const std::size_t end = line.find_first_of(std::string_view("\r\0", 2));
  if (end != std::string::npos)
    line.resize(end);
  const std::size_t start = line.find_first_not_of(' ');
  // A line of blanks alone has no start position and is erased whole.
  line.erase(0, start == std::string::npos ? line.size() : start);
  return UpperAscii(line);
}

}  // namespace pexor
