// Writing a whole file so that readers never see half of it.
#pragma once

#include <string>
#include <string_view>

namespace pexor {

// Writes bytes to a new file beside path and renames it over path. A failure is a
// FileError naming path; the earlier file stays as it was and no temporary file is left.
void ReplaceFileWith(const std::string& path, std::string_view bytes);

}  // namespace pexor
