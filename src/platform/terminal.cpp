#include "platform/terminal.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace pexor {
namespace {

// The one static state of the program: the handler may touch nothing else.
char restore_sequence[256];
volatile std::sig_atomic_t restore_length = 0;

void WriteAll(int fd, std::string_view bytes) noexcept {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, left);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

void RestoreAndReraise(int signal_number) {
  const int saved_errno = errno;
  // WriteAll makes no call but write(2): safe in a handler.
  WriteAll(STDOUT_FILENO,
           std::string_view(restore_sequence, static_cast<std::size_t>(restore_length)));
  errno = saved_errno;
  // SA_RESETHAND has put the default action back; it strikes once the handler returns.
  ::raise(signal_number);
}

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

}  // namespace

TerminalFacts StandardOutputFacts() {
  TerminalFacts facts;
  facts.is_terminal = ::isatty(STDOUT_FILENO) == 1;
  if (facts.is_terminal) {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
      facts.columns = size.ws_col;
      facts.rows = size.ws_row;
    }
  }
  facts.term = Variable("TERM");
  facts.no_color = Variable("NO_COLOR");
  return facts;
}

void WriteStandardOutput(std::string_view bytes) {
  WriteAll(STDOUT_FILENO, bytes);
}

void WriteStandardError(std::string_view bytes) {
  WriteAll(STDERR_FILENO, bytes);
}

void RestoreTerminalOnSignals(std::string_view sequence) {
  const std::size_t length = std::min(sequence.size(), sizeof restore_sequence - 1);
  std::memcpy(restore_sequence, sequence.data(), length);
  restore_length = static_cast<std::sig_atomic_t>(length);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    if (::sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = RestoreAndReraise;
    sigemptyset(&action.sa_mask);
    // One restore at a time, whichever of the three comes.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace pexor
