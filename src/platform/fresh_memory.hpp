// Fresh memory of the program's own made ready in one step: each page of it otherwise
// costs a fault when first written, some 2 microseconds apiece on a virtual machine.
#pragma once

#include <cstddef>

namespace pexor {

// Makes the whole pages within [start, start + size) present and writable, as zeros
// where they were not touched yet; their contents otherwise stay. False when the
// system could not (nothing changed then): the pages fault in on first use as ever.
bool MakePagesPresent(void* start, std::size_t size);

}  // namespace pexor
