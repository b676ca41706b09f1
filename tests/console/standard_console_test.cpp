/*
 * Checks the choice between a drawn screen, a drawn screen without colour and plain output, as a
 * table of terminal facts and the mode each must give.
 */
#include "console/standard_console.hpp"

#include <gtest/gtest.h>

namespace pexor {
namespace {

TEST(ChooseConsoleMode, DrawnScreenOnlyOnAFullSizeCapableTerminal) {
  // An empty no_color counts as unset, whereas an empty term gives plain output like a missing
  // one. 80 by 25 is the smallest size accepted: 79 columns or 24 rows fall back to plain.
  struct Case {
    TerminalFacts facts;
    ConsoleMode mode;
  } cases[] = {
      {{true, 80, 25, "xterm", std::nullopt}, ConsoleMode::kTerminal},
      {{true, 200, 60, "screen", ""}, ConsoleMode::kTerminal},
      {{true, 80, 25, "xterm", "1"}, ConsoleMode::kTerminalWithoutColour},
      {{false, 80, 25, "xterm", std::nullopt}, ConsoleMode::kPlain},
      {{true, 80, 25, std::nullopt, std::nullopt}, ConsoleMode::kPlain},
      {{true, 80, 25, "dumb", std::nullopt}, ConsoleMode::kPlain},
      {{true, 80, 25, "", std::nullopt}, ConsoleMode::kPlain},
      {{true, 79, 25, "xterm", std::nullopt}, ConsoleMode::kPlain},
      {{true, 80, 24, "xterm", std::nullopt}, ConsoleMode::kPlain},
      {{true, 0, 0, "xterm", std::nullopt}, ConsoleMode::kPlain},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseConsoleMode(c.facts), c.mode)
        << c.facts.is_terminal << " " << c.facts.columns << "x" << c.facts.rows << " "
        << c.facts.term.value_or("(unset)") << " " << c.facts.no_color.value_or("(unset)");
  }
}

}  // namespace
}  // namespace pexor
