// The rule by which a directory text becomes a path prefix.
#pragma once

#include <string>
#include <string_view>

namespace pexor {

// Trailing blanks removed, then one trailing "\": "C:\MAIN\ " gives C:\MAIN, "C:\" gives C:.
std::string DirPath(std::string_view directory_text);

}  // namespace pexor
