#include "platform/host_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/errors.hpp"
#include "platform/read_ahead.hpp"

namespace pexor {

namespace {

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

constexpr std::string_view kShrank = "it became shorter while it was being copied";

// A read-only view of a file's first bytes, unmapped when it goes.
class Mapping {
 public:
  Mapping(int fd, std::size_t length) : length_(length) {
    if (length == 0)
      return;
    void* at = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
      error_ = errno;
      return;
    }
    data_ = static_cast<const char*>(at);
  }
  ~Mapping() {
    if (data_ != nullptr)
      ::munmap(const_cast<char*>(data_), length_);
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  const char* data() const { return data_; }
  int error() const { return error_; }

 private:
  const char* data_ = nullptr;
  std::size_t length_ = 0;
  int error_ = 0;
};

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
  file.identity_ = {static_cast<std::uint64_t>(after.st_dev),
                    static_cast<std::uint64_t>(after.st_ino)};
  attempt.file = std::move(file);
  return attempt;
}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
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
  // The call also refuses cached pages now and then (one marked for the system's own
  // read-ahead, which it may not start): when every page of the rest is cached, the
  // ordinary read takes it without waiting, and the scan is not told of a cold cache.
  if (done < size && RangeCached(fd_, offset + static_cast<std::int64_t>(done),
                                 static_cast<std::int64_t>(size - done)))
    done += ReadAt(offset + static_cast<std::int64_t>(done), buffer + done, size - done);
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

template <typename Steps>
void HostFile::AtTheEnd(Steps&& steps) {
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0)
    Fail(kWrite, errno);
  if ((flags & O_APPEND) != 0) {
    steps();
    return;
  }
  // O_APPEND makes each write land at the end even when another node appends too.
  if (::fcntl(fd_, F_SETFL, flags | O_APPEND) != 0)
    Fail(kWrite, errno);
  try {
    steps();
  } catch (const FileError&) {
    ::fcntl(fd_, F_SETFL, flags);
    throw;
  }
  if (::fcntl(fd_, F_SETFL, flags) != 0)
    Fail(kWrite, errno);
}

void HostFile::Append(std::string_view bytes) {
  AtTheEnd([&] { WriteAll(bytes, false, 0); });
}

void HostFile::AppendWithFile(std::string_view head, const HostFile& source, std::int64_t length) {
  if (length < 0 || static_cast<std::uint64_t>(length) > std::numeric_limits<std::size_t>::max())
    Fail(kWrite, EINVAL);
  const std::size_t size = static_cast<std::size_t>(length);
  const Mapping text(source.fd_, size);
  if (size > 0 && text.data() == nullptr)
    source.Fail(kRead, text.error());
  const auto shrank = [&source, length] {
    if (source.regular_ && source.Length() < length)
      throw FileError(std::string(kRead), source.name_, std::string(kShrank));
  };
  AtTheEnd([&] {
    std::size_t head_done = 0;
    std::size_t text_done = 0;
    while (head_done < head.size() || text_done < size) {
      iovec parts[2];
      int count = 0;
      if (head_done < head.size())
        parts[count++] = {const_cast<char*>(head.data() + head_done), head.size() - head_done};
      if (text_done < size)
        parts[count++] = {const_cast<char*>(text.data() + text_done), size - text_done};
      if (observer_)
        observer_(head.size() - head_done + size - text_done);
      const ssize_t put = ::writev(fd_, parts, count);
      if (put < 0) {
        if (errno == EINTR)
          continue;
        // Mapped pages past the source's end fault: it was cut meanwhile.
        const int error = errno;
        if (error == EFAULT)
          shrank();
        Fail(kWrite, error);
      }
      if (put == 0)
        Fail(kWrite, ENOSPC);
      bytes_written_ += put;
      std::size_t taken = static_cast<std::size_t>(put);
      const std::size_t from_head = std::min(taken, head.size() - head_done);
      head_done += from_head;
      text_done += taken - from_head;
    }
  });
  // Cut within the last mapped page, the source reads as zeros without a fault.
  shrank();
}

bool HostFile::LockExclusive() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // An open file description's lock: closing another descriptor of the same file (the
  // channels open it too) does not release it, as it would a process's lock.
  while (::fcntl(fd_, F_OFD_SETLKW, &lock) != 0) {
    if (errno != EINTR)
      return false;
  }
  return true;
}

bool HostFile::IsEntryAt(const std::string& path) const {
  struct stat open_file {};
  if (::fstat(fd_, &open_file) != 0)
    return true;
  if (open_file.st_nlink == 0)
    return false;
  struct stat entry {};
  if (::stat(path.c_str(), &entry) != 0)
    return errno != ENOENT && errno != ENOTDIR;
  return open_file.st_dev == entry.st_dev && open_file.st_ino == entry.st_ino;
}

void HostFile::Sync() {
  if (!regular_)
    return;
  while (::fsync(fd_) != 0) {
    if (errno != EINTR)
      Fail(kWrite, errno);
  }
}

std::int64_t HostFile::Length() const {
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
