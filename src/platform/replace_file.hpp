// Writing a whole file so that readers never see half of it.
#pragma once

#include <string>
#include <string_view>

namespace pexor {

// The file a write to path replaces: where a symbolic link leads, so the link stays.
std::string ReplacedFile(const std::string& path);

// Writes bytes to a new file beside the replaced file and renames it over that one. A
// failure is a FileError naming path; the earlier file stays as it was and no temporary
// file is left. Only a regular file is replaced: never a device, FIFO, socket or
// directory (renaming over /dev/null would put a file where the device was).
void ReplaceFileWith(const std::string& path, std::string_view bytes);

}  // namespace pexor
