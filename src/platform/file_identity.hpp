// What makes two names the same file: its device and inode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pexor {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The file the path names now, after links; nothing when there is none.
std::optional<FileIdentity> FileIdentityOf(const std::string& path);

}  // namespace pexor
