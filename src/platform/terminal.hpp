// Standard output as a terminal: what it is, writing to it, and putting it right when a
// signal ends the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pexor {

// What decides how the console is shown. Sizes are 0 when the system does not say.
struct TerminalFacts {
  bool is_terminal = false;
  int columns = 0;
  int rows = 0;
  std::optional<std::string> term;
  std::optional<std::string> no_color;
};

TerminalFacts StandardOutputFacts();

// Whole writes, retried when interrupted. A console that cannot be written to never
// stops a run, so failures are dropped.
void WriteStandardOutput(std::string_view bytes);
void WriteStandardError(std::string_view bytes);

// On SIGINT, SIGTERM or SIGHUP: write the sequence to standard output, then let the
// signal end the process as it would have. A signal ignored at start stays ignored
// (a run under nohup must survive its hangup). Keeps the first 255 bytes.
void RestoreTerminalOnSignals(std::string_view sequence);

}  // namespace pexor
