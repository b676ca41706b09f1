/*
 * Cuts one fuzz input into views that borrow its bytes, so the input must outlive the pieces.
 */
#include "targets/input_parts.hpp"

namespace pexor::fuzz {

std::vector<std::optional<std::string_view>> SplitParts(std::string_view input, std::size_t count) {
  std::vector<std::optional<std::string_view>> parts(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = i + 1 < count ? input.find(kPartSeparator) : std::string_view::npos;
    parts[i] = input.substr(0, end);
    if (end == std::string_view::npos)
      break;
    input.remove_prefix(end + kPartSeparator.size());
  }
  return parts;
}

std::vector<std::string_view> SplitAtNul(std::string_view input) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t end = input.find('\0');
    // Empty pieces are kept: "a", NUL, NUL, "b" gives "a", "" and "b", and an empty input gives
    // one empty piece.
    pieces.push_back(input.substr(0, end));
    if (end == std::string_view::npos)
      return pieces;
    input.remove_prefix(end + 1);
  }
}

}  // namespace pexor::fuzz
