/*
 * Shortens a view from the right, so the text is copied just once, at the end.
 */
#include "common/dir_path.hpp"

namespace pexor {

std::string DirPath(std::string_view directory_text) {
  while (!directory_text.empty() && directory_text.back() == ' ')
    directory_text.remove_suffix(1);
  // At most one backslash goes, so "C:\\" keeps one.
  if (!directory_text.empty() && directory_text.back() == '\\')
    directory_text.remove_suffix(1);
  return std::string(directory_text);
}

}  // namespace pexor
