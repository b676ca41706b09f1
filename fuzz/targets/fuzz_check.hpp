// How a target reports an invariant that does not hold.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pexor::fuzz {

// Escapes the target: the fuzzer stops on it as on a crash, the replay test fails.
class FuzzFinding : public std::logic_error {
 public:
  explicit FuzzFinding(const std::string& what) : std::logic_error(what) {}
};

inline void Require(bool holds, std::string_view what) {
  if (!holds)
    throw FuzzFinding(std::string(what));
}

}  // namespace pexor::fuzz
