// A viewer output written whole: to a temporary file beside the target, then renamed
// into place, so that a reader never sees half a file.
#pragma once

#include <string>
#include <string_view>

namespace pexor {

// Throws std::runtime_error with the system's reason; no temporary file is left.
void WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace pexor
