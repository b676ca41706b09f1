#include "platform/fresh_memory.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pexor {

namespace {

// The huge page of x86-64 and of 64-bit ARM with 4 KiB pages. Where huge pages are
// another size, or none, the room is small pages, made present the same way.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t InHugePages(std::size_t size) {
  return (size + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

bool MakePagesPresent(void* start, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (page_size <= 0)
    return false;
  const auto page = static_cast<std::uintptr_t>(page_size);
  const auto begin = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t end = (begin + size) / page * page;
  if (end <= first)
    return false;
  // Linux 5.14 and later; an older kernel says EINVAL.
  return ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
#else
  (void)start;
  (void)size;
  return false;
#endif
}

void* AllocateLargeRoom(std::size_t size) {
  if (size == 0 || size > std::numeric_limits<std::size_t>::max() - 2 * kHugePage)
    throw std::bad_alloc();
  const std::size_t room = InHugePages(size);
  // A huge page more than the room, so that an aligned run of them lies within; the
  // slack either side goes straight back.
  void* const mapped = ::mmap(nullptr, room + kHugePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
    throw std::bad_alloc();
  const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (begin + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > begin)
    ::munmap(mapped, aligned - begin);
  const std::uintptr_t tail = aligned + room;
  if (begin + room + kHugePage > tail)
    ::munmap(reinterpret_cast<void*>(tail), begin + room + kHugePage - tail);
  void* const start = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // A hint: where huge pages are off, this fails or does nothing, and small pages serve.
  ::madvise(start, room, MADV_HUGEPAGE);
#endif
  // Only the pages asked for: with huge pages on, the first fault brings the rest of
  // its huge page anyway.
  MakePagesPresent(start, size);
  return start;
}

void FreeLargeRoom(void* room, std::size_t size) noexcept {
  ::munmap(room, InHugePages(size));
}

}  // namespace pexor
