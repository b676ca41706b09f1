// Loading the host's two configuration records from the current directory.
#pragma once

#include <string>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kSystemPathsFile = "syspaths.cfg";
inline constexpr std::string_view kMainConfigFile = "main.cfg";

void ReadMainConfig(Run& run);
void ReadSystemPaths(Run& run);

// The directory a slot names, as a prefix for "\" and a file name.
std::string SlotPath(const SystemPaths& paths, int slot);

}  // namespace pexor
