#include "platform/read_ahead.hpp"

namespace pexor {

// Windows takes no hint for a file that is not open; its cache manager reads ahead of
// sequential reads by itself. So nothing is hinted, which changes nothing a run does.
ReadHint HintWillRead(const std::string&) {
  return ReadHint::kNone;
}

// Nor does it say what its cache holds.
bool RangeCached(int, std::int64_t, std::int64_t) {
  return false;
}

}  // namespace pexor
