// One line of the report, laid out by the output mask: the 32-character title, then
// "   ######   ######   ######   ######.#   ###.#".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/area_record.hpp"
#include "report/area_statistics.hpp"

namespace pexor {

// The length of a line whose figures fit their fields.
inline constexpr std::size_t kAreaLineLength = 78;

// A real as its column shows it: the single-precision value rounded to one decimal.
std::string OneDecimal(float value);

// A field too narrow for its number gets the whole number with "%" in front, and the
// rest of the line moves right.
std::string AreaLine(std::string_view area_title, const AreaStatistics& statistics);

}  // namespace pexor
