// The console of a real run, shown on standard output the way it can take it.
#pragma once

#include "console/console.hpp"
#include "platform/terminal.hpp"

namespace pexor {

enum class ConsoleMode { kPlain, kTerminal, kTerminalWithoutColour };

// A terminal of at least 80x25 with a TERM that can position the cursor gets the drawn
// screen; NO_COLOR set and not empty keeps the layout and drops the colours.
ConsoleMode ChooseConsoleMode(const TerminalFacts& facts);

// On a terminal this also arranges for the terminal to be put right if a signal ends
// the run.
Console OpenStandardConsole();

}  // namespace pexor
