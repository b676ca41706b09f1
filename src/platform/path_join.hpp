// Joining host path components with the separator both platforms' paths take.
#pragma once

#include <string>

namespace pexor {

inline std::string JoinPath(const std::string& directory, const std::string& component) {
  if (directory.empty())
    return component;
  if (directory.back() == '/')
    return directory + component;
  return directory + "/" + component;
}

// JoinPath in place, for a path about to grow by a component.
inline void AppendComponent(std::string& path, const std::string& component) {
  if (!path.empty() && path.back() != '/')
    path.push_back('/');
  path.append(component);
}

}  // namespace pexor
