#include "platform/fresh_memory.hpp"

#include <windows.h>

#include <new>

namespace pexor {

// Windows has no call that commits and maps pages ahead like this; they fault in on
// first use.
bool MakePagesPresent(void*, std::size_t) {
  return false;
}

// Committed room of the system's own, page-aligned zeros: its pages fault in on first
// use.
void* TakePresentRoom(std::size_t size) {
  void* const room = ::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!room)
    throw std::bad_alloc();
  return room;
}

void GiveBackPresentRoom(void* room, std::size_t) noexcept {
  if (room)
    ::VirtualFree(room, 0, MEM_RELEASE);
}

}  // namespace pexor
