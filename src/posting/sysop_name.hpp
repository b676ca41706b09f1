// The name of the sysop, user 1 of the host's user file.
#pragma once

#include <string>
#include <string_view>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kUserFileLeaf = "\\USERFILE.DAT";
inline constexpr std::string_view kDefaultSysopName = "SysOp";

// Record 1's UserName without its trailing blanks, or "SysOp" when the file holds no
// whole record. The "RANDOM" open creates an absent user file empty, and it stays.
std::string SysopName(Run& run);

}  // namespace pexor
