// Process-wide settings made once at start.
#pragma once

namespace pexor {

// A closed pipe or a file-size limit must become an ordinary write error.
void IgnoreWriteSignals();

}  // namespace pexor
