/*
 * Copies the getenv result, so that an unset variable differs from an empty one.
 */
#include "platform/environment.hpp"

#include <cstdlib>

namespace pexor {

std::optional<std::string> ProcessEnvironment(const std::string& variable) {
  if (const char* value = std::getenv(variable.c_str()))
    return std::string(value);
  return std::nullopt;
}

}  // namespace pexor
