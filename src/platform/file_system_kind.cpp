#include "platform/file_system_kind.hpp"

#include <sys/statfs.h>

#include <cstdint>
#include <filesystem>

namespace pexor {

namespace {

// The f_type values of NFS, SMB, CIFS and SMB2 (linux/magic.h and the cifs client).
constexpr std::uint32_t kNetworkMagics[] = {0x6969, 0x517B, 0xFF534D42, 0xFE534D42};

}  // namespace

bool OnNetworkFileSystem(const std::string& file) {
  std::filesystem::path dir = std::filesystem::path(file).parent_path();
  if (dir.empty())
    dir = ".";
  struct statfs info {};
  if (::statfs(dir.c_str(), &info) != 0)
    return false;
  const auto type = static_cast<std::uint32_t>(info.f_type);
  for (std::uint32_t magic : kNetworkMagics) {
    if (type == magic)
      return true;
  }
  return false;
}

}  // namespace pexor
