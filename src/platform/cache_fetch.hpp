// Asks the processor to bring memory into its caches ahead of its use, where the
// compiler can; a hint only, never a fault, whatever the address.
#pragma once

#include <cstddef>

namespace pexor {

inline constexpr std::size_t kCacheLine = 64;

// Every line of the bytes at p, for reading.
inline void FetchAhead(const void* p, std::size_t bytes) {
#if defined(__GNUC__)
  const char* const begin = static_cast<const char*>(p);
  for (std::size_t offset = 0; offset < bytes; offset += kCacheLine)
    __builtin_prefetch(begin + offset);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace pexor
