#include "platform/fresh_memory.hpp"

namespace pexor {

// Windows has no call that commits and maps pages ahead like this; they fault in on
// first use.
bool MakePagesPresent(void*, std::size_t) {
  return false;
}

}  // namespace pexor
