// What makes two names the same file on Windows: the volume and the file's index on it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace pexor::win32 {

struct HandleIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const HandleIdentity&) const = default;
};

std::optional<HandleIdentity> IdentityOfHandle(HANDLE handle);
// Any entry, a directory included; nothing when it cannot be opened to be asked.
std::optional<HandleIdentity> IdentityOfPath(const std::string& path);

}  // namespace pexor::win32
