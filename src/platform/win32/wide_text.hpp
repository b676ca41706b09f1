// Text between the program (bytes, UTF-8 for paths and the console) and the wide
// Windows API, and the system's reasons for a failure.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace pexor::win32 {

// UTF-8 as it stands; bytes that are not UTF-8 (a host file's own name bytes) are taken
// as CP437, as DOS wrote them.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// The reason as the POSIX build words it where the two systems share the failure
// ("No such file or directory", "Permission denied", ...), else the system's own text.
std::string ErrorText(DWORD error);

// The failure means the name (or a directory on its way) does not exist.
bool IsAbsentError(DWORD error);

}  // namespace pexor::win32
