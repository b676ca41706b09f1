/*
 * Reads a file's volume serial number and index through a handle, opening one briefly when only a
 * path is given, so that two names can be compared as entries.
 */
#include "platform/win32/handle_identity.hpp"

#include "platform/win32/reserved_names.hpp"
#include "platform/win32/wide_text.hpp"

namespace pexor::win32 {

std::optional<HandleIdentity> IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info))
    return std::nullopt;
  // The index arrives in two 32-bit halves: high 2 and low 5 make 2 * 4294967296 + 5 = 8589934597.
  return HandleIdentity{
      info.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<HandleIdentity> IdentityOfPath(const std::string& path) {
  if (NamesReservedDevice(path))
    return std::nullopt;  // a device, never opened
  // Backup semantics: a directory opens too.
  const HANDLE handle = CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return std::nullopt;
  const std::optional<HandleIdentity> identity = IdentityOfHandle(handle);
  CloseHandle(handle);
  return identity;
}

}  // namespace pexor::win32
