// The named colour schemes. The table is built in: nothing configures it.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.hpp"
#include "console/screen.hpp"

namespace pexor {

inline constexpr std::string_view kSchemeNormal = "Normal";
inline constexpr std::string_view kSchemeTitle = "Title";
inline constexpr std::string_view kSchemeBar = "Bar";
inline constexpr std::string_view kSchemeCopyright = "Copyright";
inline constexpr std::string_view kSchemeProgram = "Program";

// The scheme's colours; names are compared exactly, case and blanks included.
std::optional<Colours> SchemeColours(std::string_view name);

// Makes the scheme's colours current; an unknown name changes nothing.
void SelectScheme(Console& console, std::string_view name);

}  // namespace pexor
