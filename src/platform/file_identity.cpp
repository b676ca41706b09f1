/*
 * Reads a path's identity with one stat call, without opening the file.
 */
#include "platform/file_identity.hpp"

#include <sys/stat.h>

namespace pexor {

std::optional<FileIdentity> FileIdentityOf(const std::string& path) {
  struct stat st {};
  // Any stat failure ends here, such as an unsearchable directory, not just absence.
  if (::stat(path.c_str(), &st) != 0)
    return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace pexor
