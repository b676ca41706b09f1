// Fresh memory of the program's own made ready in one step: each page of it otherwise
// costs a fault when first written, some 2 microseconds apiece on a virtual machine.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

namespace pexor {

// Makes the whole pages within [start, start + size) present and writable, as zeros
// where they were not touched yet; their contents otherwise stay. False when the
// system could not (nothing changed then): the pages fault in on first use as ever.
bool MakePagesPresent(void* start, std::size_t size);

// From this size on, room is taken in huge pages where the system has them: one fault
// then makes 2 MiB present, where small pages take a fault (or a step of
// MakePagesPresent) each. Below it, the rest of a huge page would be memory held for
// nothing.
inline constexpr std::size_t kLargeRoom = std::size_t{512} << 10;

// At least size bytes, zeros, present and writable, aligned for any object; in huge
// pages where the system has them. Throws std::bad_alloc.
void* AllocateLargeRoom(std::size_t size);
// Gives back what AllocateLargeRoom(size) returned.
void FreeLargeRoom(void* room, std::size_t size) noexcept;

// An allocator whose room is present from the start, for a container filled straight
// after: small room as the standard allocator gives it, made present; large room as
// AllocateLargeRoom gives it.
template <typename T>
struct FreshAllocator {
  using value_type = T;

  FreshAllocator() = default;
  template <typename U>
  FreshAllocator(const FreshAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
      throw std::bad_array_new_length();
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kLargeRoom)
      return static_cast<T*>(AllocateLargeRoom(bytes));
    T* const room = std::allocator<T>().allocate(n);
    MakePagesPresent(room, bytes);
    return room;
  }

  void deallocate(T* room, std::size_t n) noexcept {
    if (n * sizeof(T) >= kLargeRoom)
      FreeLargeRoom(room, n * sizeof(T));
    else
      std::allocator<T>().deallocate(room, n);
  }

  friend bool operator==(const FreshAllocator&, const FreshAllocator&) noexcept { return true; }
};

}  // namespace pexor
