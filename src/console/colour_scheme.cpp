/*
 * Looks a scheme name up in a small fixed table and passes the colours found to the console.
 * Selecting a scheme uses the same lookup, so both follow one rule for names.
 */
#include "console/colour_scheme.hpp"

#include <array>
#include <utility>

namespace pexor {
namespace {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kLightGreen = 10;
constexpr std::uint8_t kLightCyan = 11;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kBrightWhite = 15;

constexpr std::array<std::pair<std::string_view, Colours>, 5> kSchemes = {{
    {kSchemeNormal, {kLightCyan, kBlack}},
    {kSchemeTitle, {kBrightWhite, kBlue}},
    {kSchemeBar, {kYellow, kRed}},
    {kSchemeCopyright, {kLightGreen, kBlack}},
    {kSchemeProgram, {kYellow, kBlack}},
}};

}  // namespace

std::optional<Colours> SchemeColours(std::string_view name) {
  for (const auto& [scheme, colours] : kSchemes) {
    if (scheme == name) {
      return colours;
    }
  }
  return std::nullopt;
}

void SelectScheme(Console& console, std::string_view name) {
  // On a miss the console is not called at all, so its colours stay and no redraw is requested.
  if (const auto colours = SchemeColours(name)) {
    console.SetColours(*colours);
  }
}

}  // namespace pexor
