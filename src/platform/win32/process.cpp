#include "platform/process.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win32/wide_text.hpp"

namespace pexor {

// argv is in the ANSI code page, which cannot hold every name; the wide command line can.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr)
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> words;
  for (int i = 1; i < count; ++i)
    words.push_back(win32::Narrow(wide[i]));
  LocalFree(wide);
  return words;
}

// Windows has neither SIGPIPE nor SIGXFSZ: a closed pipe already fails the write. What
// would stop a scheduled run instead is a dialog box for a drive that is not ready, so
// the system is told to fail such calls.
void IgnoreWriteSignals() {
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace pexor
