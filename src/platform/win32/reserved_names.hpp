// The names Windows keeps for its devices in every directory.
#pragma once

#include <string_view>

namespace pexor::win32 {

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9, in any letter case, with any extension and
// with the blanks and dots Windows drops from the end of a name.
bool IsReservedDeviceName(std::string_view component);

// Some component of the path (either separator) is such a name.
bool NamesReservedDevice(std::string_view path);

}  // namespace pexor::win32
