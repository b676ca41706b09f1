#include "platform/terminal.hpp"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/wide_text.hpp"

namespace pexor {
namespace {

// Where TERM is not set, as on Windows it seldom is, a console that takes VT sequences
// counts as a terminal of this kind.
constexpr std::string_view kConsoleTerm = "windows-console";

// The one static state of the program: the control handler may touch nothing else.
char restore_sequence[256];
volatile LONG restore_length = 0;

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// A console is written in UTF-16, so the glyphs show whatever its code page; anything
// else (a file, a pipe) gets the UTF-8 bytes as on Linux.
void WriteAll(DWORD which, std::string_view bytes) noexcept {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || bytes.empty())
    return;
  if (IsConsole(handle)) {
    const std::wstring wide = win32::Widen(bytes);
    const wchar_t* next = wide.data();
    std::size_t left = wide.size();
    while (left > 0) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 14));
      if (!WriteConsoleW(handle, next, chunk, &written, nullptr) || written == 0)
        return;
      next += written;
      left -= written;
    }
    return;
  }
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 30));
    if (!WriteFile(handle, next, chunk, &written, nullptr) || written == 0)
      return;
    next += written;
    left -= written;
  }
}

BOOL WINAPI RestoreOnControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      DWORD written = 0;
      WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), restore_sequence,
                static_cast<DWORD>(restore_length), &written, nullptr);
      break;
    }
    default:
      break;
  }
  // Not handled: the default handler ends the process, as the signal would.
  return FALSE;
}

std::optional<std::string> Variable(const wchar_t* name) {
  const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
  if (needed == 0)
    return std::nullopt;
  std::wstring value(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), needed);
  if (length >= needed)
    return std::nullopt;
  value.resize(length);
  return win32::Narrow(value);
}

}  // namespace

TerminalFacts StandardOutputFacts() {
  TerminalFacts facts;
  facts.term = Variable(L"TERM");
  facts.no_color = Variable(L"NO_COLOR");
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode))
    return facts;
  // The wrap after the last column waits for the next character, as on VT terminals.
  const DWORD wanted = mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                       DISABLE_NEWLINE_AUTO_RETURN;
  if (!SetConsoleMode(out, wanted) &&
      !SetConsoleMode(out, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    return facts;  // an older console: plain mode
  }
  facts.is_terminal = true;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(out, &info)) {
    facts.columns = info.srWindow.Right - info.srWindow.Left + 1;
    facts.rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  }
  if (!facts.term)
    facts.term = std::string(kConsoleTerm);
  return facts;
}

void WriteStandardOutput(std::string_view bytes) {
  WriteAll(STD_OUTPUT_HANDLE, bytes);
}

void WriteStandardError(std::string_view bytes) {
  WriteAll(STD_ERROR_HANDLE, bytes);
}

void RestoreTerminalOnSignals(std::string_view sequence) {
  const std::size_t length = std::min(sequence.size(), sizeof restore_sequence - 1);
  std::memcpy(restore_sequence, sequence.data(), length);
  restore_length = static_cast<LONG>(length);
  SetConsoleCtrlHandler(RestoreOnControl, TRUE);
}

}  // namespace pexor
