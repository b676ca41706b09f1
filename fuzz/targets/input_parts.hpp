// Splitting one fuzz input into the contents of several files.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace pexor::fuzz {

// Parts are separated by this line; it stands in no host file.
inline constexpr std::string_view kPartSeparator = "\n#--next-file--#\n";

// At most `count` parts; a part the input does not reach is absent (nullopt), and the
// last part keeps everything after the last separator it needs.
std::vector<std::optional<std::string_view>> SplitParts(std::string_view input, std::size_t count);

// The input cut at NUL bytes, as argument strings are.
std::vector<std::string_view> SplitAtNul(std::string_view input);

}  // namespace pexor::fuzz
