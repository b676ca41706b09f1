// One line of the report, laid out by the output mask: the 32-character title, then
// "   ######   ######   ######   ######.#   ###.#".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/area_record.hpp"
#include "report/area_statistics.hpp"

namespace pexor {

// A real as its column shows it: the single-precision value rounded to one decimal.
std::string OneDecimal(float value);

// A field too narrow for its number gets the whole number with "%" in front, and the
// rest of the line moves right.
// The longest line that makes: the title, then each field as wide as its mask or "%" and
// the whole number, three blanks before it: 20 characters for the posts, 11 for an age,
// 42 for a real (a sign, a float's 39 whole digits and ".d").
inline constexpr std::size_t kAreaLineRoom =
    kAreaTitleWidth + (3 + 1 + 20) + 2 * (3 + 1 + 11) + 2 * (3 + 1 + 42);
std::string AreaLine(std::string_view area_title, const AreaStatistics& statistics);

}  // namespace pexor
