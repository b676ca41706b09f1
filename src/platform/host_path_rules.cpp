/*
 * Answers path questions for a system whose one root is "/": "/srv" has root length 1, "srv" and
 * an empty path 0.
 */
#include "platform/host_path_rules.hpp"

namespace pexor {

bool IsAbsoluteHostPath(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

std::size_t HostRootLength(std::string_view path) {
  return IsAbsoluteHostPath(path) ? 1 : 0;
}

std::string NativeRoot(const std::string&) {
  return "/";
}

std::optional<std::string> SystemDriveRoot(char) {
  return std::nullopt;
}

std::string ComparablePath(std::string_view path) {
  return std::string(path);
}

}  // namespace pexor
