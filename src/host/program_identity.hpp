// The three texts that name the program.
#pragma once

#include <string>
#include <string_view>

namespace pexor {

inline constexpr std::string_view kProgramTitle = "PEXOR Message Flow";
inline constexpr std::string_view kProgramShortName = "PEXOR";
inline constexpr std::string_view kProgramVersion = "7.00.01";

struct ProgramIdentity {
  std::string title;
  std::string short_name;
  std::string version;
};

}  // namespace pexor
