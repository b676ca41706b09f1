/*
 * Splits a path at either separator and tests its components by the part before their first dot.
 */
#include "platform/win32/reserved_names.hpp"

#include "platform/name_matching.hpp"

namespace pexor::win32 {

bool IsReservedDeviceName(std::string_view component) {
  std::string_view stem = component.substr(0, component.find('.'));
  // "nul .txt" gives "nul " before the dot and is matched as "nul".
  while (!stem.empty() && stem.back() == ' ')
    stem.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
    if (SameNameNoCase(stem, device))
      return true;
  }
  // COM, COM0 and COM10 do not match: exactly one digit from 1 to 9 must follow.
  if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9') {
    const std::string_view prefix = stem.substr(0, 3);
    return SameNameNoCase(prefix, "COM") || SameNameNoCase(prefix, "LPT");
  }
  return false;
}

bool NamesReservedDevice(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos)
      end = path.size();
    const std::string_view component = path.substr(start, end - start);
    // "C:" is a drive, not a name.
    const bool drive = start == 0 && component.size() == 2 && component[1] == ':';
    if (!drive && !component.empty() && IsReservedDeviceName(component))
      return true;
    // After the last component start becomes path.size() + 1, which ends the loop.
    start = end + 1;
  }
  return false;
}

}  // namespace pexor::win32
