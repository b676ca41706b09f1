/*
 * Copies the argument words and has two write-related signals ignored process-wide.
 */
#include "platform/process.hpp"

#include <csignal>

namespace pexor {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // With argc 0 the range must be empty, not start past its end.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void IgnoreWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace pexor
