// Text search, extraction and number conversions shared by every part of the
// program. None of them changes its arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pexor {

// The one-letter answers that tests exchange.
inline constexpr std::string_view kYes = "Y";
inline constexpr std::string_view kNo = "N";

// Letters a-z in capitals, or A-Z in small letters; every other byte unchanged.
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);

// Position of the first occurrence of key in text, counted from 1, comparing a-z
// as A-Z; 0 when absent. An empty key is found at position 1 of any text but an
// empty one.
std::size_t FindNoCase(std::string_view text, std::string_view key);

std::string TextBefore(std::string_view text, std::string_view key);
std::string TextAfter(std::string_view text, std::string_view key);
std::string TextBetween(std::string_view text, std::string_view key, std::string_view delimiter);

std::string IntToText(std::int16_t n);
std::string LongToText(std::int32_t n);

// The number at the front of text: blanks, tabs, CR and LF are passed over wherever
// they stand; sign, digits, decimal point, exponent. No number gives 0.
double LeadingNumber(std::string_view text);

// Round half to even, saturating to the target's range.
std::int16_t RoundToInt16(double value);
std::int32_t RoundToInt32(double value);

// The program's argument text as one line: arguments joined with one blank, leading
// blanks removed, a-z in capitals, cut before the first CR or NUL.
std::string CommandLine(int argc, const char* const* argv);

}  // namespace pexor
