// The benchmark's floor: reads every byte of the given message bases with read(2) in
// large blocks and touches one field per record, nothing else.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

int main(int argc, char** argv) {
  constexpr std::size_t kRecord = 582;
  constexpr std::size_t kField = 252;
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
  for (int i = 1; i < argc; ++i) {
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
