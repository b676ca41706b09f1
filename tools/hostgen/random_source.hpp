// Deterministic pseudo-random numbers: the engine's sequence is fixed by the standard,
// and the mapping to ranges is our own, so a seed gives the same tree everywhere.
#pragma once

#include <cstdint>
#include <random>
#include <span>

namespace pexor::hostgen {

class RandomSource {
 public:
  // Independent streams per area keep an area's content apart from the others.
  RandomSource(std::uint64_t seed, std::uint64_t stream) {
    std::seed_seq seeds{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                        static_cast<std::uint32_t>(stream),
                        static_cast<std::uint32_t>(stream >> 32)};
    engine_.seed(seeds);
  }

  // Inclusive range; the modulo bias is far below anything a sample host shows.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(span == 0 ? engine_() : engine_() % span);
  }

  // In [0, 1).
  double Fraction() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

  bool Chance(double share) { return Fraction() < share; }

  template <typename T>
  const T& Pick(std::span<const T> items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<std::int64_t>(items.size()) - 1))];
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace pexor::hostgen
