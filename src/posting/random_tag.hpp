// The pseudo-random number every spool message carries.
#pragma once

#include <cstdint>

namespace pexor {

inline constexpr std::int32_t kRandomTagLimit = 1'000'000'000;

// 0 to 999,999,999, drawn afresh for each posting: two postings differ even under a
// frozen clock.
std::int32_t RandomTag();

}  // namespace pexor
