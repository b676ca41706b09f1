#include "report/scan_block.hpp"

#include <algorithm>

namespace pexor {

ScanBlock::ScanBlock() : bytes_(static_cast<char*>(::operator new[](kBytes, kAlignment))) {
  // Touched once, so the memory a run holds does not depend on the size of its bases.
  std::fill(bytes_.get(), bytes_.get() + kBytes, '\0');
}

}  // namespace pexor
