#include "platform/process.hpp"

#include <windows.h>

namespace pexor {

// Windows has neither SIGPIPE nor SIGXFSZ: a closed pipe already fails the write. What
// would stop a scheduled run instead is a dialog box for a drive that is not ready, so
// the system is told to fail such calls.
void IgnoreWriteSignals() {
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace pexor
