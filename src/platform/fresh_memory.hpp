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

// Room of at least size bytes on its own: zeros, aligned to a page, its pages present
// at once, in large pages where the system has them (one fault and two megabytes of
// zeros, some 0.2 ms, where a megabyte of 4 KiB pages takes twice that), else as
// MakePagesPresent makes them. Throws std::bad_alloc when there is none.
// GiveBackPresentRoom takes the same size.
void* TakePresentRoom(std::size_t size);
void GiveBackPresentRoom(void* room, std::size_t size) noexcept;

// For a container of thousands of records, reserved whole at once, its room present in
// one step: half a megabyte or more is present room, less comes from the heap and is
// made present there (a fresh large page is two megabytes of zeros to write, and below
// that, pages of 4 KiB come as cheap).
template <typename T>
struct PresentRoomAllocator {
  using value_type = T;
  static constexpr std::size_t kPresentFrom = 512 * 1024;

  PresentRoomAllocator() = default;
  template <typename U>
  PresentRoomAllocator(const PresentRoomAllocator<U>&) noexcept {}  // NOLINT: rebound

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
      throw std::bad_array_new_length();
    if (n * sizeof(T) >= kPresentFrom)
      return static_cast<T*>(TakePresentRoom(n * sizeof(T)));
    T* const room = std::allocator<T>().allocate(n);
    MakePagesPresent(room, n * sizeof(T));
    return room;
  }
  void deallocate(T* room, std::size_t n) noexcept {
    if (n * sizeof(T) >= kPresentFrom)
      GiveBackPresentRoom(room, n * sizeof(T));
    else
      std::allocator<T>().deallocate(room, n);
  }
  friend bool operator==(const PresentRoomAllocator&, const PresentRoomAllocator&) { return true; }
};

}  // namespace pexor
