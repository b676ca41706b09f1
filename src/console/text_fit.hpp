// Fitting texts to fixed-width fields of the console's lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pexor {

// Exactly width characters: cut, or filled with blanks. A negative width gives "".
std::string FitLeft(std::string_view text, std::int16_t width);

// The value's decimal text with "0"s in front up to the width; never shortened.
std::string ZeroPad(std::int16_t value, std::int16_t width);

}  // namespace pexor
