/*
 * Draws a tag from a generator seeded anew on each call, keeping no state.
 */
#include "posting/random_tag.hpp"

#include <random>

namespace pexor {

std::int32_t RandomTag() {
  std::random_device entropy;
  std::mt19937 generator(entropy());
  std::uniform_int_distribution<std::int32_t> tag(0, kRandomTagLimit - 1);
  return tag(generator);
}

}  // namespace pexor
