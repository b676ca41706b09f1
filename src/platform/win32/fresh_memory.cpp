#include "platform/fresh_memory.hpp"

namespace pexor {

// Windows has no call that commits and maps pages ahead like this; they fault in on
// first use.
bool MakePagesPresent(void*, std::size_t) {
  return false;
}

// Large pages need a privilege a sysop's account rarely has: the standard room serves.
void* AllocateLargeRoom(std::size_t size) {
  return ::operator new(size);
}

void FreeLargeRoom(void* room, std::size_t) noexcept {
  ::operator delete(room);
}

}  // namespace pexor
