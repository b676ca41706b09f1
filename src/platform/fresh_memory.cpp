#include "platform/fresh_memory.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace pexor {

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

namespace {

// A large page of x86-64 and of arm64 with 4 KiB pages; elsewhere the room is merely
// rounded up to it.
constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;

std::size_t RoomSpan(std::size_t size) {
  return (size + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

void* TakePresentRoom(std::size_t size) {
  if (size == 0 || size > SIZE_MAX - 2 * kLargePage)
    throw std::bad_alloc();
  const std::size_t span = RoomSpan(size);
  // One large page more than the room, so that the room can start on a boundary of one.
  void* const mapped = ::mmap(nullptr, span + kLargePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
    throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t begin = (start + kLargePage - 1) / kLargePage * kLargePage;
  if (begin > start)
    ::munmap(mapped, begin - start);
  // What lies past the room: never nothing, as the room starts less than a large page in.
  ::munmap(reinterpret_cast<void*>(begin + span), start + kLargePage - begin);
  void* const room = reinterpret_cast<void*>(begin);
#ifdef MADV_HUGEPAGE
  // Only a hint: where the system has no large pages to spare, small ones come.
  (void)::madvise(room, span, MADV_HUGEPAGE);
#endif
  MakePagesPresent(room, size);
  return room;
}

void GiveBackPresentRoom(void* room, std::size_t size) noexcept {
  if (room)
    ::munmap(room, RoomSpan(size));
}

}  // namespace pexor
