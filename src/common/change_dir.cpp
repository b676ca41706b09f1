/*
 * Turns directory text into a path with DirPath and makes it the current directory through
 * DosNames.
 */
#include "common/change_dir.hpp"

#include "common/dir_path.hpp"

namespace pexor {

bool ChangeDir(DosNames& names, std::string_view directory_text) {
  return names.ChangeDirectory(DirPath(directory_text));
}

bool ChangeDir(Channels& channels, std::string_view directory_text) {
  return ChangeDir(channels.Names(), directory_text);
}

}  // namespace pexor
