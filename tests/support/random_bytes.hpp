// Reproducible bytes of every value, for records read back whatever they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace pexor {

inline std::string RandomBytes(std::size_t size, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes)
    c = static_cast<char>(rng() & 0xFF);
  return bytes;
}

}  // namespace pexor
