// Appending one file to the end of another.
#pragma once

#include <string_view>

#include "common/channels.hpp"

namespace pexor {

// Opens source and destination as "BINARY" on the lowest free channels (two trace
// lines, source first; absent files are created empty) and appends the source's bytes
// as they are at the start, in blocks of at most kAppendBlockSize, one write each. A
// failure cuts the destination back to its old length (unless something else was
// appended meanwhile, or it is a device) before the FileError travels on.
void AppendFile(Channels& channels, std::string_view source, std::string_view destination);

}  // namespace pexor
