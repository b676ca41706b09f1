/*
 * Fits text to column widths: FitLeft cuts or pads to the width, while ZeroPad only adds.
 */
#include "console/text_fit.hpp"

#include "common/text.hpp"

namespace pexor {

std::string FitLeft(std::string_view text, std::int16_t width) {
  const std::size_t size = width > 0 ? static_cast<std::size_t>(width) : 0;
  std::string fitted(text.substr(0, size));
  fitted.resize(size, ' ');
  return fitted;
}

std::string ZeroPad(std::int16_t value, std::int16_t width) {
  std::string digits = IntToText(value);
  if (width > 0 && digits.size() < static_cast<std::size_t>(width)) {
    // At width 2, 7 becomes "07" and 123 stays "123".
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return digits;
}

}  // namespace pexor
