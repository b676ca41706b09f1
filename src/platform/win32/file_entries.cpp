/*
 * Examines, lists and removes directory entries and handles the working directory through the wide
 * Windows API. Paths are widened on the way in, and full paths the system hands back pass through
 * ProgramPath, so callers see forward slashes and no long-path prefix. Failures come back as
 * values: an empty optional, a reason text or false. For the removal functions it is the other way
 * round: an empty optional means no objection and a text is the reason. DirectoryHandle keeps a
 * directory open and asks its handle for the current path at each removal.
 */
#include "platform/file_entries.hpp"

#include <io.h>
#include <windows.h>

#include <memory>

#include "platform/win32/handle_identity.hpp"
#include "platform/win32/reserved_names.hpp"
#include "platform/win32/wide_text.hpp"

namespace pexor {

namespace {

using win32::ErrorText;
using win32::Widen;

constexpr std::string_view kReservedDevice = "it is a reserved device name";

// Paths go back to the program with "/" between components, as the resolver joins them.
std::string ProgramPath(std::wstring_view system_path) {
  // Tested before the shorter prefix, which this one also starts with; otherwise
  // \\?\UNC\server\share would come out as UNC/server/share. Dropping 8 characters and putting two
  // slashes in front gives //server/share.
  if (system_path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
    system_path.remove_prefix(8);
    std::string path = "//" + win32::Narrow(system_path);
    for (char& c : path)
      c = c == '\\' ? '/' : c;
    return path;
  }
  if (system_path.rfind(L"\\\\?\\", 0) == 0)
    system_path.remove_prefix(4);
  std::string path = win32::Narrow(system_path);
  for (char& c : path)
    c = c == '\\' ? '/' : c;
  return path;
}

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// Any entry, a directory included, opened only to ask about it.
UniqueHandle OpenEntry(const std::string& path) {
  if (win32::NamesReservedDevice(path))
    return UniqueHandle(nullptr);  // a device, never opened
  HANDLE handle = CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, which is not null; unique_ptr would
  // take it for a live handle and close it.
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

std::optional<std::string> FinalPath(HANDLE handle) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0)
      return std::nullopt;
    // On success the length leaves out the closing null and so stays below the buffer size;
    // otherwise it is the size needed. A 300-character path fails the first round with 260 and
    // fits in the second.
    if (length < buffer.size()) {
      buffer.resize(length);
      return ProgramPath(buffer);
    }
    buffer.resize(length + 1);
  }
  return std::nullopt;
}

}  // namespace

EntryInfo ExamineEntry(const std::string& path) {
  EntryInfo info;
  if (win32::NamesReservedDevice(path)) {
    info.kind = EntryKind::kOther;
    info.reason = kReservedDevice;
    return info;
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) {
    const DWORD error = GetLastError();
    info.reason = ErrorText(error);
    info.absent = win32::IsAbsentError(error);
    return info;
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    info.kind = EntryKind::kDirectory;
    return info;
  }
  info.kind = EntryKind::kRegular;
  info.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                        data.nFileSizeLow);
  return info;
}

std::optional<std::vector<std::string>> ReadDirectoryNames(const std::string& path) {
  std::wstring pattern = Widen(path.empty() ? std::string(".") : path);
  pattern.append(pattern.back() == L'/' || pattern.back() == L'\\' ? L"*" : L"/*");
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    // An empty directory still has "." and "..", so this is a failure.
    return std::nullopt;
  }
  std::vector<std::string> names;
  bool complete = true;
  do {
    // Drops . and .. and with them every other name that starts with a dot.
    if (found.cFileName[0] != L'.')
      names.push_back(win32::Narrow(found.cFileName));
  } while (FindNextFileW(search, &found));
  // FindNextFileW returns zero both at the end and on failure; the error code, read before
  // FindClose can change it, tells them apart. A listing cut short is given up whole.
  complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  if (!complete)
    return std::nullopt;
  return names;
}

std::optional<std::string> RemoveEntry(const std::string& path) {
  if (win32::NamesReservedDevice(path))
    return std::string(kReservedDevice);
  if (DeleteFileW(Widen(path).c_str()))
    return std::nullopt;
  return ErrorText(GetLastError());
}

std::optional<std::string> RemovalRefusal(const std::string& directory) {
  // Windows has no write permission bits on a directory for this to read ahead; a
  // directory that is there is taken as one whose files can go.
  const DWORD attributes = GetFileAttributesW(Widen(directory).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return ErrorText(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return ErrorText(ERROR_DIRECTORY);
  return std::nullopt;
}

std::optional<std::string> CanonicalPath(const std::string& path) {
  const UniqueHandle entry = OpenEntry(path);
  if (!entry)
    return std::nullopt;
  return FinalPath(entry.get());
}

std::optional<std::string> WorkingDirectory() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0)
    return std::nullopt;
  std::wstring buffer(needed, L'\0');
  const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
  // The first call counts the closing null, the second does not; a length that reaches needed
  // means the directory changed to a longer one between the calls.
  if (length == 0 || length >= needed)
    return std::nullopt;
  buffer.resize(length);
  return ProgramPath(buffer);
}

bool ChangeWorkingDirectory(const std::string& path) {
  return SetCurrentDirectoryW(Widen(path).c_str()) != 0;
}

bool SameEntry(const std::string& a, const std::string& b) {
  const std::optional<win32::HandleIdentity> first = win32::IdentityOfPath(a);
  // Two paths that cannot be opened both give an empty optional, and those compare equal; testing
  // the first keeps them from counting as one entry.
  return first && first == win32::IdentityOfPath(b);
}

// The directory is held open by a handle (behind a C runtime descriptor, as the
// interface keeps one); its path is asked of the handle when a name in it goes.
DirectoryHandle::DirectoryHandle(const std::string& path) {
  HANDLE handle = CreateFileW(Widen(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return;
  // On success the descriptor owns the handle, and _close releases both; if no descriptor was
  // made, the handle must be closed here.
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
  if (fd_ < 0)
    CloseHandle(handle);
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      _close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DirectoryHandle::~DirectoryHandle() {
  if (fd_ >= 0)
    _close(fd_);
}

std::optional<std::string> DirectoryHandle::RemoveEntry(const std::string& leaf) const {
  if (fd_ < 0)
    return ErrorText(ERROR_INVALID_HANDLE);
  const std::optional<std::string> directory =
      FinalPath(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)));
  if (!directory)
    return ErrorText(GetLastError());
  // The qualified name reaches the free function with its reserved-name check; the bare name would
  // find this member instead.
  return pexor::RemoveEntry(*directory + "/" + leaf);
}

}  // namespace pexor
