#include "report/scan_block.hpp"

#include <algorithm>

#include "platform/fresh_memory.hpp"

namespace pexor {

ScanBlock::ScanBlock() : bytes_(static_cast<char*>(::operator new[](kBytes, kAlignment))) {
  // Touched once, so the memory a run holds does not depend on the size of its bases:
  // its whole pages in one step where the system can, the rest by hand.
  constexpr std::size_t kWholePages =
      kBytes / static_cast<std::size_t>(kAlignment) * static_cast<std::size_t>(kAlignment);
  const std::size_t touched = MakePagesPresent(bytes_.get(), kBytes) ? kWholePages : 0;
  std::fill(bytes_.get() + touched, bytes_.get() + kBytes, '\0');
}

}  // namespace pexor
