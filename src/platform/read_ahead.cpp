#include "platform/read_ahead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace pexor {

namespace {

// cachestat(2), Linux 6.5 and later; the C library may not wrap it yet.
#ifdef __linux__
constexpr long kCachestatCall = 451;
#endif

struct CachestatRange {
  std::uint64_t offset;
  std::uint64_t length;  // 0: to the end of the file
};

struct Cachestat {
  std::uint64_t cached;
  std::uint64_t dirty;
  std::uint64_t writeback;
  std::uint64_t evicted;
  std::uint64_t recently_evicted;
};

// Pages of the range in the page cache by cachestat(2), where the system has it;
// -1 when it cannot tell. Length 0: to the end of the file.
long long CachedPages(int fd, std::uint64_t offset, std::uint64_t length) {
#ifdef __linux__
  CachestatRange range{offset, length};
  Cachestat stat{};
  if (::syscall(kCachestatCall, fd, &range, &stat, 0) == 0)
    return static_cast<long long>(stat.cached);
#else
  (void)fd;
  (void)offset;
  (void)length;
#endif
  return -1;
}

std::uint64_t PageSize() {
  const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<std::uint64_t>(page) : 0;
}

// Whether every page of the file is in the page cache, by cachestat(2) where the
// system has it; else, when the file may be read without touching its access time, by
// whether its first and last bytes can be read without waiting. False when unknown.
bool WhollyCached(int fd, std::int64_t size, bool may_read) {
  const long long cached = CachedPages(fd, 0, 0);
  if (cached >= 0) {
    const std::uint64_t page = PageSize();
    return page > 0 &&
           static_cast<std::uint64_t>(cached) * page >= static_cast<std::uint64_t>(size);
  }
  if (!may_read)
    return false;
  for (const std::int64_t at : {std::int64_t{0}, size - 1}) {
    char byte = 0;
    iovec part{&byte, 1};
    if (::preadv2(fd, &part, 1, static_cast<off_t>(at), RWF_NOWAIT) != 1)
      return false;
  }
  return true;
}

}  // namespace

bool RangeCached(int fd, std::int64_t offset, std::int64_t length) {
  const std::uint64_t page = PageSize();
  if (offset < 0 || length <= 0 || page == 0)
    return false;
  const std::uint64_t first = static_cast<std::uint64_t>(offset) / page;
  const std::uint64_t end = (static_cast<std::uint64_t>(offset + length) + page - 1) / page;
  const long long cached = CachedPages(fd, first * page, (end - first) * page);
  return cached >= 0 && static_cast<std::uint64_t>(cached) >= end - first;
}

ReadHint HintWillRead(const std::string& path) {
  // Looked at first, so that nothing but a regular file is ever opened for a hint (an
  // open can have effects on a device or a FIFO's writer).
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size == 0)
    return ReadHint::kNone;
  // O_NOATIME where the file is ours: a look at what is cached then leaves no trace.
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  bool may_read = true;
  int fd = ::open(path.c_str(), kFlags | O_NOATIME);
  if (fd < 0 && errno == EPERM) {
    may_read = false;
    fd = ::open(path.c_str(), kFlags);
  }
  if (fd < 0)
    return ReadHint::kNone;
  ReadHint hint = ReadHint::kNone;
  struct stat opened {};
  // Replaced between the look and the open: whatever it is now gets no hint.
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == before.st_dev &&
      opened.st_ino == before.st_ino) {
    if (WhollyCached(fd, static_cast<std::int64_t>(opened.st_size), may_read)) {
      hint = ReadHint::kCached;
    } else if (::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED) == 0) {
      hint = ReadHint::kGiven;
    }
  }
  ::close(fd);
  return hint;
}

}  // namespace pexor
