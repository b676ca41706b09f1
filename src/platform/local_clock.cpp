#include "platform/clock.hpp"

#include <ctime>

namespace pexor {

// Built on LocalNow, so it is the same on every system.
LocalDateTime LocalClock::operator()() {
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  if (!known_ || now != second_) {
    local_ = LocalNow();
    second_ = now;
    known_ = true;
  }
  return local_;
}

}  // namespace pexor
