// The benchmark's floor: reads every byte of the given message bases with read(2) in
// large blocks and touches one field per record, nothing else.
//
//   pexor-floor [--hint N] FILE...   with --hint, the next N files are handed to the
//                                    kernel (POSIX_FADV_WILLNEED) while one is read
//   pexor-floor --drop FILE...       drops the files from the page cache instead
//                                    (POSIX_FADV_DONTNEED; clean pages only, no root)
//   pexor-floor --cached FILE...     prints the percentage of their bytes in the page
//                                    cache (cachestat(2); "unknown" where it is missing)
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace {

// A file the kernel is told about, by name, as the reader of a cold cache would.
void Advise(const char* path, int advice) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return;
  if (advice == POSIX_FADV_DONTNEED)
    fdatasync(fd);  // dirty pages are not dropped
  posix_fadvise(fd, 0, 0, advice);
  close(fd);
}

// Pages of the file in the page cache, or -1 when the system cannot tell.
long long CachedPages(const char* path) {
  struct Range {
    std::uint64_t offset, length;
  } range{0, 0};
  struct Stat {
    std::uint64_t cached, dirty, writeback, evicted, recently_evicted;
  } stat{};
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return -1;
  const long result = syscall(451, fd, &range, &stat, 0);  // cachestat, Linux 6.5
  close(fd);
  return result == 0 ? static_cast<long long>(stat.cached) : -1;
}

int Cached(int argc, char** argv) {
  long long pages = 0;
  long long bytes = 0;
  for (int i = 2; i < argc; ++i) {
    const long long cached = CachedPages(argv[i]);
    if (cached < 0) {
      std::puts("unknown");
      return 0;
    }
    pages += cached;
    const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      bytes += lseek(fd, 0, SEEK_END);
      close(fd);
    }
  }
  const double held = static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE));
  std::printf("%.0f\n",
              bytes > 0 ? std::min(100.0, 100.0 * held / static_cast<double>(bytes)) : 0.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::size_t kRecord = 582;
  constexpr std::size_t kField = 252;
  int first = 1;
  long hint = 0;
  if (argc > 1 && std::string_view(argv[1]) == "--drop") {
    for (int i = 2; i < argc; ++i)
      Advise(argv[i], POSIX_FADV_DONTNEED);
    return 0;
  }
  if (argc > 1 && std::string_view(argv[1]) == "--cached")
    return Cached(argc, argv);
  if (argc > 2 && std::string_view(argv[1]) == "--hint") {
    hint = std::strtol(argv[2], nullptr, 10);
    first = 3;
  }
  // About 1 MiB of whole records, page-aligned: the kernel's copy into a buffer that
  // starts just past a page boundary can run several times slower on some CPUs, and
  // the floor must not be slower than a careful reader.
  constexpr std::size_t kBlock = kRecord * 1802;
  constexpr std::align_val_t kPage{4096};
  const auto release = [](unsigned char* p) { ::operator delete[](p, kPage); };
  const std::unique_ptr<unsigned char[], decltype(release)> buffer(
      static_cast<unsigned char*>(::operator new[](kBlock, kPage)), release);
  unsigned char* const block = buffer.get();
  std::uint64_t sum = 0;
  std::uint64_t records = 0;
  int hinted = first;  // files before this one have been hinted
  for (int i = first; i < argc; ++i) {
    for (; hint > 0 && hinted < argc && hinted <= i + hint; ++hinted)
      Advise(argv[hinted], POSIX_FADV_WILLNEED);
    const int fd = open(argv[i], O_RDONLY);
    if (fd < 0) {
      std::perror(argv[i]);
      return 1;
    }
    std::size_t filled = 0;
    for (;;) {
      const ssize_t n = read(fd, block + filled, kBlock - filled);
      if (n < 0) {
        std::perror(argv[i]);
        return 1;
      }
      filled += static_cast<std::size_t>(n);
      if (n == 0 || filled == kBlock) {
        const std::size_t whole = filled / kRecord;
        for (std::size_t r = 0; r < whole; ++r) {
          std::int32_t t;
          std::memcpy(&t, block + r * kRecord + kField, sizeof t);
          sum += static_cast<std::uint32_t>(t);
        }
        records += whole;
        filled = 0;
      }
      if (n == 0)
        break;
    }
    close(fd);
  }
  std::printf("%llu records, checksum %llu\n", static_cast<unsigned long long>(records),
              static_cast<unsigned long long>(sum));
  return 0;
}
