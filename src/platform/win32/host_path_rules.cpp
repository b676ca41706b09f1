/*
 * Recognizes Windows roots and puts paths into comparable form from their characters alone,
 * without asking the system. Slash and backslash both separate, and a root length of 0 means not
 * absolute.
 */
#include "platform/host_path_rules.hpp"

#include "platform/name_matching.hpp"

namespace pexor {

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::size_t HostRootLength(std::string_view path) {
  // C:\work gives 3; C:work and \work still depend on a current directory or drive, so they give
  // 0.
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsSeparator(path[2]))
    return 3;
  // "//server/share/": the root ends after the share's name.
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::size_t separators = 0;
    for (std::size_t i = 2; i < path.size(); ++i) {
      // In //server/share/x the second separator after the opening pair is at index 14, so the
      // root length is 15.
      if (IsSeparator(path[i]) && ++separators == 2)
        return i + 1;
    }
    return path.size();
  }
  return 0;
}

bool IsAbsoluteHostPath(std::string_view path) {
  return HostRootLength(path) > 0;
}

std::string NativeRoot(const std::string& start_directory) {
  const std::size_t root = HostRootLength(start_directory);
  if (root == 0)
    return "/";
  std::string text = start_directory.substr(0, root);
  text.back() = '/';
  return text;
}

std::optional<std::string> SystemDriveRoot(char drive) {
  return std::string(1, drive) + ":/";
}

std::string ComparablePath(std::string_view path) {
  std::string folded = FoldNameCase(path);
  for (char& c : folded)
    c = c == '\\' ? '/' : c;
  return folded;
}

}  // namespace pexor
