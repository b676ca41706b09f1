#include "report/scan_block.hpp"

namespace pexor {

ScanBlock::ScanBlock() : bytes_(static_cast<char*>(::operator new[](kBytes, kAlignment))) {}

}  // namespace pexor
