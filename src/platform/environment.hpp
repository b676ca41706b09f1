// Reading the environment through a function, so tests can hand in their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace pexor {

using Environment = std::function<std::optional<std::string>(const std::string& variable)>;

std::optional<std::string> ProcessEnvironment(const std::string& variable);

}  // namespace pexor
