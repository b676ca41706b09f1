#include "platform/child_process.hpp"

#include <stdexcept>

namespace pexor {

// The program never starts another; the tests that do run on the build machine.
ChildOutcome RunChild(const ChildRequest&) {
  throw std::runtime_error("starting another program is not part of the Windows build");
}

bool RunningAsRoot() {
  return false;
}

}  // namespace pexor
