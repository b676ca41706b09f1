#include "platform/file_identity.hpp"

#include "platform/win32/handle_identity.hpp"

namespace pexor {

// The volume's serial number and the file's index on it stand for device and inode.
std::optional<FileIdentity> FileIdentityOf(const std::string& path) {
  const std::optional<win32::HandleIdentity> identity = win32::IdentityOfPath(path);
  if (!identity)
    return std::nullopt;
  return FileIdentity{identity->volume, identity->index};
}

}  // namespace pexor
