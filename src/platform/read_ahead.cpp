#include "platform/read_ahead.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// Whether every page of the file is in the page cache; false when the system cannot say.
bool WhollyCached(int fd, std::int64_t size) {
#ifdef __linux__
  CachestatRange range{0, 0};
  Cachestat stat{};
  if (::syscall(kCachestatCall, fd, &range, &stat, 0) != 0)
    return false;
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0)
    return false;
  return stat.cached * static_cast<std::uint64_t>(page) >= static_cast<std::uint64_t>(size);
#else
  (void)fd;
  (void)size;
  return false;
#endif
}

}  // namespace

ReadHint HintWillRead(const std::string& path) {
  // Looked at first, so that nothing but a regular file is ever opened for a hint (an
  // open can have effects on a device or a FIFO's writer).
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_size == 0)
    return ReadHint::kNone;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0)
    return ReadHint::kNone;
  ReadHint hint = ReadHint::kNone;
  struct stat opened {};
  // Replaced between the look and the open: whatever it is now gets no hint.
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == before.st_dev &&
      opened.st_ino == before.st_ino) {
    if (WhollyCached(fd, static_cast<std::int64_t>(opened.st_size))) {
      hint = ReadHint::kCached;
    } else if (::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED) == 0) {
      hint = ReadHint::kGiven;
    }
  }
  ::close(fd);
  return hint;
}

}  // namespace pexor
