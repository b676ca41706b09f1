// The libFuzzer entry of one target; the build names it with PEXOR_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "targets/fuzz_targets.hpp"

namespace {

constexpr pexor::fuzz::FuzzBody kBody = pexor::fuzz::FuzzTargetNamed(PEXOR_FUZZ_TARGET);
static_assert(kBody != nullptr, "PEXOR_FUZZ_TARGET names no fuzz target");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kBody(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
