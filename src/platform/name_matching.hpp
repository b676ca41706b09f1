// How names are compared on the host's DOS-era file system: ASCII letters without
// regard to case, every other byte as it stands.
#pragma once

#include <string>
#include <string_view>

namespace pexor {

// Letters a-z as A-Z; other bytes unchanged.
std::string FoldNameCase(std::string_view name);

bool SameNameNoCase(std::string_view a, std::string_view b);

bool HasWildcard(std::string_view name);

// "*" stands for any run of bytes (also none), "?" for exactly one; letters match
// without regard to case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace pexor
