/*
 * Chooses how output is shown from facts about standard output, then builds the console around the
 * matching renderer. The choice depends on nothing but the facts passed in, while opening the
 * console gathers them and sets up the signal handling.
 */
#include "console/standard_console.hpp"

#include <memory>
#include <string_view>

#include "console/plain_renderer.hpp"
#include "console/terminal_renderer.hpp"
#include "platform/clock.hpp"

namespace pexor {
namespace {

constexpr std::string_view kDumbTerminal = "dumb";

}  // namespace

ConsoleMode ChooseConsoleMode(const TerminalFacts& facts) {
  // The order matters: term is tested for presence before it is dereferenced. A terminal of 79
  // columns already falls back to plain lines.
  if (!facts.is_terminal || !facts.term || facts.term->empty() || *facts.term == kDumbTerminal ||
      facts.columns < kScreenColumns || facts.rows < kScreenRows) {
    return ConsoleMode::kPlain;
  }
  if (facts.no_color && !facts.no_color->empty()) {
    return ConsoleMode::kTerminalWithoutColour;
  }
  return ConsoleMode::kTerminal;
}

Console OpenStandardConsole() {
  const ConsoleMode mode = ChooseConsoleMode(StandardOutputFacts());
  if (mode == ConsoleMode::kPlain) {
    return Console(std::make_unique<PlainRenderer>(WriteStandardOutput, WriteStandardError,
                                                    MonotonicMillis));
  }
  // The plain case has returned by now, so this is arranged only for a terminal, and before
  // anything is drawn on it.
  RestoreTerminalOnSignals(kTerminalRestore);
  return Console(std::make_unique<TerminalRenderer>(WriteStandardOutput, MonotonicMillis,
                                                    mode == ConsoleMode::kTerminal));
}

}  // namespace pexor
