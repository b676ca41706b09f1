// Telling the system which files are about to be read, so that a cold page cache fills
// while the run works on the file before them. A hint never changes what a run reads
// or leaves behind: whatever fails only means no hint.
#pragma once

#include <cstdint>
#include <string>

namespace pexor {

enum class ReadHint {
  kNone,    // not hinted: absent, not a regular file, or not openable
  kCached,  // already wholly in the page cache; nothing to ask for
  kGiven,   // the system was asked to read it in the background
};

// Only a regular file is opened for the hint (read-only, never created); a directory,
// device, FIFO or socket is looked at, not opened.
ReadHint HintWillRead(const std::string& path);

// Whether every page holding the bytes [offset, offset + length) of the open file is in
// the page cache now; false when the system cannot tell.
bool RangeCached(int fd, std::int64_t offset, std::int64_t length);

}  // namespace pexor
