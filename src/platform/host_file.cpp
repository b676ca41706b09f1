#include "platform/host_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/errors.hpp"

namespace pexor {

namespace {

constexpr std::string_view kOpen = "open";
constexpr std::string_view kRead = "read";
constexpr std::string_view kWrite = "write";
constexpr std::string_view kClose = "close";

std::string RefusedKind(mode_t mode) {
  if (S_ISDIR(mode))
    return "it is a directory";
  if (S_ISFIFO(mode))
    return "it is a FIFO";
  if (S_ISSOCK(mode))
    return "it is a socket";
  return "it is neither a regular file nor a character device";
}

bool Openable(mode_t mode) {
  return S_ISREG(mode) || S_ISCHR(mode);
}

int OpenFlags(const OpenRequest& request) {
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (request.access) {
    case FileAccess::kRead:
      flags |= O_RDONLY;
      break;
    case FileAccess::kWrite:
      flags |= O_WRONLY;
      break;
    case FileAccess::kReadWrite:
      flags |= O_RDWR;
      break;
  }
  if (request.create)
    flags |= O_CREAT;
  if (request.truncate)
    flags |= O_TRUNC;
  if (request.append)
    flags |= O_APPEND;
  return flags;
}

}  // namespace

OpenAttempt HostFile::TryOpen(const std::string& path, const OpenRequest& request,
                              std::string_view name) {
  OpenAttempt attempt;
  // O_NONBLOCK: a FIFO cannot hold up the open, and what was opened is examined at
  // once, before anything is read or written.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), OpenFlags(request), 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !Openable(existing.st_mode)) {
      attempt.reason = RefusedKind(existing.st_mode);
      return attempt;
    }
    attempt.reason = std::strerror(error);
    attempt.absent = error == ENOENT;
    return attempt;
  }
  HostFile file;
  file.fd_ = fd;
  file.name_ = std::string(name);
  struct stat after {};
  if (::fstat(fd, &after) != 0) {
    attempt.reason = std::strerror(errno);
    return attempt;
  }
  if (!Openable(after.st_mode)) {
    attempt.reason = RefusedKind(after.st_mode);
    return attempt;
  }
  // Non-blocking mode only changes anything for a device. F_SETFL sets only the status
  // flags; of those the open chose append and non-blocking, so they need not be read
  // back to drop the non-blocking one.
  if (!S_ISREG(after.st_mode) && ::fcntl(fd, F_SETFL, request.append ? O_APPEND : 0) != 0) {
    attempt.reason = std::strerror(errno);
    return attempt;
  }
  file.regular_ = S_ISREG(after.st_mode);
  file.opened_length_ = static_cast<std::int64_t>(after.st_size);
  attempt.file = std::move(file);
  return attempt;
}

HostFile HostFile::Open(const std::string& path, const OpenRequest& request,
                        std::string_view name) {
  OpenAttempt attempt = TryOpen(path, request, name);
  if (!attempt.file.IsOpen()) {
    throw FileError(std::string(kOpen), std::string(name), attempt.reason);
  }
  return std::move(attempt.file);
}

HostFile::HostFile(HostFile&& other) noexcept
    : fd_(other.fd_),
      regular_(other.regular_),
      opened_length_(other.opened_length_),
      name_(std::move(other.name_)),
      bytes_written_(other.bytes_written_),
      observer_(std::move(other.observer_)) {
  other.fd_ = -1;
}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = other.fd_;
    regular_ = other.regular_;
    opened_length_ = other.opened_length_;
    name_ = std::move(other.name_);
    bytes_written_ = other.bytes_written_;
    observer_ = std::move(other.observer_);
    other.fd_ = -1;
  }
  return *this;
}

HostFile::~HostFile() {
  if (fd_ >= 0)
    ::close(fd_);
}

void HostFile::Fail(std::string_view operation, int error) const {
  throw FileError(std::string(operation), name_, std::strerror(error));
}

std::size_t HostFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0)
      return static_cast<std::size_t>(got);
    if (errno != EINTR)
      Fail(kRead, errno);
  }
}

std::size_t HostFile::ReadAt(std::int64_t offset, char* buffer, std::size_t size) {
  if (offset < 0)
    Fail(kRead, EINVAL);
  std::size_t done = 0;
  while (done < size) {
    const std::int64_t at = offset + static_cast<std::int64_t>(done);
    const ssize_t got = ::pread(fd_, buffer + done, size - done, static_cast<off_t>(at));
    if (got < 0) {
      if (errno == EINTR)
        continue;
      Fail(kRead, errno);
    }
    if (got == 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t HostFile::ReadCachedAt(std::int64_t offset, char* buffer, std::size_t size) {
  if (offset < 0)
    Fail(kRead, EINVAL);
  std::size_t done = 0;
  while (done < size) {
    iovec part{buffer + done, size - done};
    const ssize_t got = ::preadv2(
        fd_, &part, 1, static_cast<off_t>(offset + static_cast<std::int64_t>(done)), RWF_NOWAIT);
    if (got < 0 && errno == EINTR)
      continue;
    // EAGAIN: the rest is not cached; anything else is for the waiting read to report.
    if (got <= 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void HostFile::WriteAll(std::string_view bytes, bool positioned, std::int64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t want = bytes.size() - done;
    if (observer_)
      observer_(want);
    const ssize_t put = positioned
                            ? ::pwrite(fd_, bytes.data() + done, want,
                                       static_cast<off_t>(offset + static_cast<std::int64_t>(done)))
                            : ::write(fd_, bytes.data() + done, want);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      Fail(kWrite, errno);
    }
    // A write that takes nothing would loop for ever; the disk is full in all but name.
    if (put == 0)
      Fail(kWrite, ENOSPC);
    done += static_cast<std::size_t>(put);
    bytes_written_ += put;
  }
}

void HostFile::Write(std::string_view bytes) {
  WriteAll(bytes, false, 0);
}

void HostFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (offset < 0 ||
      offset > std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(bytes.size())) {
    Fail(kWrite, EINVAL);
  }
  WriteAll(bytes, true, offset);
}

void HostFile::Append(std::string_view bytes) {
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0)
    Fail(kWrite, errno);
  if ((flags & O_APPEND) != 0) {
    WriteAll(bytes, false, 0);
    return;
  }
  // O_APPEND makes each write land at the end even when another node appends too.
  if (::fcntl(fd_, F_SETFL, flags | O_APPEND) != 0)
    Fail(kWrite, errno);
  try {
    WriteAll(bytes, false, 0);
  } catch (const FileError&) {
    ::fcntl(fd_, F_SETFL, flags);
    throw;
  }
  if (::fcntl(fd_, F_SETFL, flags) != 0)
    Fail(kWrite, errno);
}

void HostFile::Sync() {
  if (!regular_)
    return;
  while (::fsync(fd_) != 0) {
    if (errno != EINTR)
      Fail(kWrite, errno);
  }
}

std::int64_t HostFile::Length() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0)
    Fail(kRead, errno);
  return static_cast<std::int64_t>(st.st_size);
}

void HostFile::Truncate(std::int64_t length) {
  if (length < 0)
    Fail(kWrite, EINVAL);
  while (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR)
      Fail(kWrite, errno);
  }
}

void HostFile::Close() {
  if (fd_ < 0)
    return;
  const int fd = fd_;
  fd_ = -1;
  // close(2) is not retried after EINTR on Linux: the descriptor is gone either way.
  if (::close(fd) != 0 && errno != EINTR)
    Fail(kClose, errno);
}

}  // namespace pexor
