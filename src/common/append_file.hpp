// Appending one file to the end of another.
#pragma once

#include <string_view>

#include "common/channels.hpp"

namespace pexor {

// kExclusive: the destination's advisory lock is held for the append, on the file
// that is still there (nodes that post and remove it take the same lock).
enum class AppendLock { kNone, kExclusive };

// Opens source and destination as "BINARY" on the lowest free channels (two trace
// lines, source first; absent files are created empty) and appends the source's bytes
// as they are at the start, in one write. A failure cuts the destination back to its
// old length (unless something else was appended meanwhile, or it is a device) before
// the FileError travels on. With the lock, a destination removed meanwhile is opened
// again (another trace line) and the source appended to the file that replaces it.
void AppendFile(Channels& channels, std::string_view source, std::string_view destination,
                AppendLock lock = AppendLock::kNone);

}  // namespace pexor
