#include "platform/host_file.hpp"

#include <io.h>
#include <windows.h>

#include <limits>

#include "platform/errors.hpp"
#include "platform/win32/handle_identity.hpp"
#include "platform/win32/reserved_names.hpp"
#include "platform/win32/wide_text.hpp"

namespace pexor {

namespace {

using win32::ErrorText;

constexpr std::string_view kRead = "read";
constexpr std::string_view kWrite = "write";
constexpr std::string_view kClose = "close";
constexpr std::string_view kShrank = "it became shorter while it was being copied";

// A head and a text up to this size go to the file in one write, as a copy.
constexpr std::size_t kLargestJoinedAppend = 1u << 20;

// Windows byte-range locks are mandatory for the bytes they cover, so the locks that
// order PEXOR nodes cover single bytes far beyond any file's end: other programs read
// and write as before, PEXOR nodes wait for each other, as with advisory locks on POSIX.
constexpr std::uint64_t kNodesLockByte = 0x7FFFFFFFFFFFFFFEull;
constexpr std::uint64_t kAppendLockByte = kNodesLockByte - 1;

// One system call moves at most this much; larger texts take several.
constexpr DWORD kLargestTransfer = 1u << 30;

HANDLE HandleOf(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

DWORD DesiredAccess(const OpenRequest& request) {
  // An appending open may only add at the end, so the system itself puts every write
  // there, as O_APPEND does.
  const DWORD write = request.append ? FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES : GENERIC_WRITE;
  switch (request.access) {
    case FileAccess::kRead:
      return GENERIC_READ;
    case FileAccess::kWrite:
      return write | (request.truncate ? GENERIC_WRITE : 0) | FILE_READ_ATTRIBUTES;
    case FileAccess::kReadWrite:
      return GENERIC_READ | write | (request.truncate ? GENERIC_WRITE : 0);
  }
  return GENERIC_READ;
}

DWORD Disposition(const OpenRequest& request) {
  if (request.create)
    return request.truncate ? CREATE_ALWAYS : OPEN_ALWAYS;
  return request.truncate ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

// Offset all ones: the system writes at the end of the file as it is at that moment,
// even when another node appends too.
constexpr std::int64_t kAtTheEnd = -1;

OVERLAPPED EndOfFile() {
  OVERLAPPED at{};
  at.Offset = 0xFFFFFFFFu;
  at.OffsetHigh = 0xFFFFFFFFu;
  return at;
}

// Reads and writes at an offset move the file position on Windows; pread and pwrite do
// not, so it is put back.
class KeptPosition {
 public:
  explicit KeptPosition(HANDLE handle) : handle_(handle) {
    kept_ = SetFilePointerEx(handle_, LARGE_INTEGER{}, &position_, FILE_CURRENT) != 0;
  }
  ~KeptPosition() {
    if (kept_)
      SetFilePointerEx(handle_, position_, nullptr, FILE_BEGIN);
  }
  KeptPosition(const KeptPosition&) = delete;
  KeptPosition& operator=(const KeptPosition&) = delete;

 private:
  HANDLE handle_;
  LARGE_INTEGER position_{};
  bool kept_ = false;
};

// A read-only view of a file's first bytes, unmapped when it goes. While it exists the
// system refuses to cut the file below it.
class Mapping {
 public:
  Mapping(HANDLE file, std::size_t length) {
    if (length == 0)
      return;
    mapping_ = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping_ == nullptr) {
      error_ = GetLastError();
      return;
    }
    data_ = static_cast<const char*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, length));
    if (data_ == nullptr)
      error_ = GetLastError();
  }
  ~Mapping() {
    if (data_ != nullptr)
      UnmapViewOfFile(data_);
    if (mapping_ != nullptr)
      CloseHandle(mapping_);
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  const char* data() const { return data_; }
  DWORD error() const { return error_; }

 private:
  HANDLE mapping_ = nullptr;
  const char* data_ = nullptr;
  DWORD error_ = 0;
};

bool LockByte(HANDLE handle, std::uint64_t byte) {
  OVERLAPPED at = At(byte);
  // Waits for the lock: the handle is synchronous.
  return LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) != 0;
}

void UnlockByte(HANDLE handle, std::uint64_t byte) {
  OVERLAPPED at = At(byte);
  UnlockFileEx(handle, 0, 1, 0, &at);
}

}  // namespace

OpenAttempt HostFile::TryOpen(const std::string& path, const OpenRequest& request,
                              std::string_view name) {
  OpenAttempt attempt;
  // CON, NUL, COM1 and the like would reach a device whatever directory they stand in.
  if (win32::NamesReservedDevice(path)) {
    attempt.reason = "it is a reserved device name";
    return attempt;
  }
  const std::wstring wide = win32::Widen(path);
  // Shared as on DOS with SHARE loaded in compatibility mode: other nodes read, write
  // and delete the same files while this one has them open.
  HANDLE handle = CreateFileW(wide.c_str(), DesiredAccess(request),
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              Disposition(request), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      attempt.reason = "it is a directory";
      return attempt;
    }
    attempt.reason = ErrorText(error);
    attempt.absent = win32::IsAbsentError(error);
    return attempt;
  }
  const DWORD type = GetFileType(handle);
  if (type != FILE_TYPE_DISK && type != FILE_TYPE_CHAR) {
    CloseHandle(handle);
    attempt.reason = type == FILE_TYPE_PIPE ? "it is a FIFO"
                                            : "it is neither a regular file nor a character device";
    return attempt;
  }
  LARGE_INTEGER size{};
  if (type == FILE_TYPE_DISK && !GetFileSizeEx(handle, &size)) {
    attempt.reason = ErrorText(GetLastError());
    CloseHandle(handle);
    return attempt;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
  if (fd < 0) {
    CloseHandle(handle);
    attempt.reason = ErrorText(ERROR_TOO_MANY_OPEN_FILES);
    return attempt;
  }
  HostFile file;
  file.fd_ = fd;
  file.name_ = std::string(name);
  file.regular_ = type == FILE_TYPE_DISK;
  file.opened_length_ = static_cast<std::int64_t>(size.QuadPart);
  if (const std::optional<win32::HandleIdentity> identity = win32::IdentityOfHandle(handle))
    file.identity_ = {identity->volume, identity->index};
  attempt.file = std::move(file);
  return attempt;
}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      _close(fd_);
    fd_ = other.fd_;
    regular_ = other.regular_;
    opened_length_ = other.opened_length_;
    identity_ = other.identity_;
    name_ = std::move(other.name_);
    bytes_written_ = other.bytes_written_;
    observer_ = std::move(other.observer_);
    other.fd_ = -1;
  }
  return *this;
}

HostFile::~HostFile() {
  if (fd_ >= 0)
    _close(fd_);
}

void HostFile::Fail(std::string_view operation, int error) const {
  throw FileError(std::string(operation), name_, ErrorText(static_cast<DWORD>(error)));
}

std::size_t HostFile::Read(char* buffer, std::size_t size) {
  DWORD got = 0;
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, kLargestTransfer));
  if (!ReadFile(HandleOf(fd_), buffer, want, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
      return 0;
    Fail(kRead, static_cast<int>(error));
  }
  return got;
}

std::size_t HostFile::ReadAt(std::int64_t offset, char* buffer, std::size_t size) {
  if (offset < 0)
    Fail(kRead, ERROR_NEGATIVE_SEEK);
  const HANDLE handle = HandleOf(fd_);
  const KeptPosition kept(handle);
  std::size_t done = 0;
  while (done < size) {
    OVERLAPPED at = At(static_cast<std::uint64_t>(offset) + done);
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, kLargestTransfer));
    DWORD got = 0;
    if (!ReadFile(handle, buffer + done, want, &got, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF)
        break;
      Fail(kRead, static_cast<int>(error));
    }
    if (got == 0)
      break;
    done += got;
  }
  return done;
}

// Windows does not say what its cache holds for a file: nothing counts as cached, so
// whoever asks reads the ordinary way.
std::size_t HostFile::ReadCachedAt(std::int64_t offset, char*, std::size_t) {
  if (offset < 0)
    Fail(kRead, ERROR_NEGATIVE_SEEK);
  return 0;
}

void HostFile::WriteAll(std::string_view bytes, bool positioned, std::int64_t offset) {
  const HANDLE handle = HandleOf(fd_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t want = bytes.size() - done;
    if (observer_)
      observer_(want);
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(want, kLargestTransfer));
    DWORD put = 0;
    BOOL written = FALSE;
    if (positioned) {
      OVERLAPPED at =
          offset == kAtTheEnd ? EndOfFile() : At(static_cast<std::uint64_t>(offset) + done);
      written = WriteFile(handle, bytes.data() + done, chunk, &put, &at);
    } else {
      written = WriteFile(handle, bytes.data() + done, chunk, &put, nullptr);
    }
    if (!written)
      Fail(kWrite, static_cast<int>(GetLastError()));
    // A write that takes nothing would loop for ever; the disk is full in all but name.
    if (put == 0)
      Fail(kWrite, ERROR_DISK_FULL);
    done += put;
    bytes_written_ += put;
  }
}

void HostFile::Write(std::string_view bytes) {
  WriteAll(bytes, false, 0);
}

void HostFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (offset < 0 ||
      offset > std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(bytes.size())) {
    Fail(kWrite, ERROR_NEGATIVE_SEEK);
  }
  const KeptPosition kept(HandleOf(fd_));
  WriteAll(bytes, true, offset);
}

void HostFile::Append(std::string_view bytes) {
  if (!regular_) {
    WriteAll(bytes, false, 0);
    return;
  }
  WriteAll(bytes, true, kAtTheEnd);
}

void HostFile::AppendWithFile(std::string_view head, const HostFile& source, std::int64_t length) {
  if (length < 0 || static_cast<std::uint64_t>(length) > std::numeric_limits<std::size_t>::max())
    Fail(kWrite, ERROR_INVALID_PARAMETER);
  const auto shrank = [&source, length] {
    if (source.regular_ && source.Length() < length)
      throw FileError(std::string(kRead), source.name_, std::string(kShrank));
  };
  shrank();
  const std::size_t size = static_cast<std::size_t>(length);
  const Mapping text(HandleOf(source.fd_), size);
  if (size > 0 && text.data() == nullptr)
    source.Fail(kRead, static_cast<int>(text.error()));
  const std::string_view body(text.data(), size);
  if (head.empty()) {
    Append(body);
  } else if (head.size() + size <= kLargestJoinedAppend) {
    // Windows has no gathered write for ordinary files: a small entry is joined, so that
    // no other writer's append lands inside it.
    std::string joined;
    joined.reserve(head.size() + size);
    joined.append(head).append(body);
    Append(joined);
  } else {
    // A large one goes in two writes with the nodes' append lock held between them.
    const HANDLE handle = HandleOf(fd_);
    const bool locked = regular_ && LockByte(handle, kAppendLockByte);
    try {
      Append(head);
      Append(body);
    } catch (const FileError&) {
      if (locked)
        UnlockByte(handle, kAppendLockByte);
      throw;
    }
    if (locked)
      UnlockByte(handle, kAppendLockByte);
  }
  shrank();
}

bool HostFile::LockExclusive() {
  return LockByte(HandleOf(fd_), kNodesLockByte);
}

bool HostFile::IsEntryAt(const std::string& path) const {
  const HANDLE handle = HandleOf(fd_);
  FILE_STANDARD_INFO standard{};
  if (GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) &&
      standard.DeletePending) {
    return false;  // removed; the name goes when the last handle closes
  }
  const std::optional<win32::HandleIdentity> open = win32::IdentityOfHandle(handle);
  if (!open)
    return true;
  const std::optional<win32::HandleIdentity> entry = win32::IdentityOfPath(path);
  if (!entry) {
    const DWORD attributes = GetFileAttributesW(win32::Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES || !win32::IsAbsentError(GetLastError());
  }
  return *open == *entry;
}

void HostFile::Sync() {
  if (!regular_)
    return;
  if (!FlushFileBuffers(HandleOf(fd_)))
    Fail(kWrite, static_cast<int>(GetLastError()));
}

std::int64_t HostFile::Length() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(HandleOf(fd_), &size))
    Fail(kRead, static_cast<int>(GetLastError()));
  return static_cast<std::int64_t>(size.QuadPart);
}

void HostFile::Truncate(std::int64_t length) {
  if (length < 0)
    Fail(kWrite, ERROR_NEGATIVE_SEEK);
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = length;
  const HANDLE handle = HandleOf(fd_);
  if (SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end))
    return;
  DWORD error = GetLastError();
  // An appending open may not cut the file; a second handle that may do it does.
  if (error == ERROR_ACCESS_DENIED) {
    const HANDLE cutter = ReOpenFile(handle, GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (cutter != INVALID_HANDLE_VALUE) {
      const BOOL cut = SetFileInformationByHandle(cutter, FileEndOfFileInfo, &end, sizeof end);
      error = GetLastError();
      CloseHandle(cutter);
      if (cut)
        return;
    } else {
      error = GetLastError();
    }
  }
  Fail(kWrite, static_cast<int>(error));
}

void HostFile::Close() {
  if (fd_ < 0)
    return;
  const int fd = fd_;
  fd_ = -1;
  // The runtime keeps the system's reason when closing the handle fails.
  if (_close(fd) != 0)
    Fail(kClose, static_cast<int>(_doserrno));
}

}  // namespace pexor
