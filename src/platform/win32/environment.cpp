#include "platform/environment.hpp"

#include <windows.h>

#include "platform/win32/wide_text.hpp"

namespace pexor {

// The wide environment: values (paths above all) arrive as UTF-8 whatever the code page.
std::optional<std::string> ProcessEnvironment(const std::string& variable) {
  const std::wstring name = win32::Widen(variable);
  SetLastError(ERROR_SUCCESS);
  const DWORD needed = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (needed == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND)
      return std::nullopt;
    return std::string();
  }
  std::wstring value(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), needed);
  if (length >= needed)
    return std::nullopt;
  value.resize(length);
  return win32::Narrow(value);
}

}  // namespace pexor
