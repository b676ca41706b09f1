/*
 * Runs console operations into a string in place of a terminal, replays the bytes sent and
 * compares the result with the console's own screen. The clock is mostly a number the tests move,
 * so they decide which redraws are due. Redraws can be skipped, so Finish has to be called before
 * the comparison to send what is still pending. The later tests count writes and bytes to hold
 * down the cost of frequent updates.
 */
#include "console/terminal_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>

#include "common/channels.hpp"
#include "console/colour_scheme.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/echo_line.hpp"
#include "console/heading_bar.hpp"
#include "console/progress_bar.hpp"
#include "console/screen_regions.hpp"
#include "console/title_block.hpp"
#include "support/vt_replay.hpp"
#include "platform/clock.hpp"
#include "platform/dos_names.hpp"

namespace pexor {
namespace {

using testing::VtReplay;

// A console drawing into a string, on a clock the test moves.
struct Terminal {
  // Each look at the clock first advances it by step; with 0 it stands still until a test sets
  // now.
  explicit Terminal(bool colour = true, std::int64_t step = 0)
      : console(std::make_unique<TerminalRenderer>(
            [this](std::string_view bytes) {
              sent += bytes;
              ++writes;
            },
            [this, step] { return now += step; }, colour)) {}
  // The renderer's callbacks hold this object's address, so a copy would go on writing into the
  // original.
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::string sent;
  int writes = 0;
  std::int64_t now = 1000;
  // Declared last so that it is built after, and destroyed before, the string and counters its
  // callbacks use.
  Console console;
};

// The table swaps the red and blue bits, which the two numberings place in opposite order, and bit
// 8 selects the bright range. Foreground 14 gives 30 + 60 + kAnsi[6], which is 93.
int Sgr(int colour, int base) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return base + ((colour & 8) != 0 ? 60 : 0) + kAnsi[colour & 7];
}

// What the terminal shows must be the model, except the one cell never written.
void ExpectShowsModel(const Terminal& terminal, bool colour = true) {
  VtReplay replay;
  replay.Feed(terminal.sent);
  ASSERT_TRUE(replay.unexpected().empty()) << replay.unexpected().front();
  EXPECT_EQ(replay.scrolls(), 0);
  const Screen& screen = terminal.console.screen();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // A character in the last cell could make a terminal scroll, so this one must stay
      // unwritten.
      if (row == 25 && column == 80) {
        EXPECT_FALSE(replay.At(row, column).written);
        continue;
      }
      const Cell& cell = screen.At(row, column);
      const auto& shown = replay.At(row, column);
      ASSERT_EQ(shown.glyph, Cp437Glyph(cell.glyph)) << row << "," << column;
      ASSERT_EQ(shown.foreground, colour ? Sgr(cell.colours.foreground, 30) : 39)
          << row << "," << column;
      ASSERT_EQ(shown.background, colour ? Sgr(cell.colours.background, 40) : 49)
          << row << "," << column;
    }
  }
  EXPECT_EQ(replay.row(), screen.CursorRow());
  // After a full row the model's column is 81, but a terminal's cursor cannot go past 80.
  EXPECT_EQ(replay.column(), std::min(screen.CursorColumn(), 80));
  EXPECT_TRUE(replay.cursor_visible());
  EXPECT_EQ(replay.foreground(), 39);
  EXPECT_EQ(replay.background(), 49);
}

// The console operations in the order of a run, with every byte value in the lines.
void PlayRun(Console& console) {
  DosNames names;
  Channels channels(names);
  const LocalDateTime when{1994, 9, 5, 13, 7, 45};
  ShowTitle(console, channels, 0, "PEXOR Message Flow", "7.00.01", when);
  ShowHeading(console, "Loading Network Configuration");
  EchoLine(console, channels, "network 1", 0);
  ResetTextRegion(console);
  ShowTitle(console, channels, 0, "PEXOR Message Flow", "7.00.01", when);
  ShowHeading(console, "Message or File Area");
  // Line n carries bytes 64n to 64n + 63, so the four lines cover all 256 values. A bar is run up
  // to 100 and wiped before each.
  for (int line = 0; line < 4; ++line) {
    std::string bytes;
    for (int byte = 64 * line; byte < 64 * line + 64; ++byte)
      bytes += static_cast<char>(byte);
    for (int i = 1; i <= 50; ++i)
      ShowProgress(console, static_cast<float>(i) * 2.0f);
    ShowProgress(console, -1.0f);
    EchoLine(console, channels, bytes, 0);
  }
  EchoLine(console, channels, std::string(80, 'e'), 0);
  EchoLine(console, channels, std::string(100, 'w'), 0);
  for (int line = 0; line < 20; ++line)
    EchoLine(console, channels, "scrolling", 0);
  ShowProgress(console, 45.0f);
  ResetTextRegion(console);
  console.MoveCursor(23, 1);
}

TEST(TerminalRenderer, ShowsTheModelWhateverFramesWereSkipped) {
  // Step 0 holds the clock still and 50 moves it fast, so different frames are skipped, but the
  // final picture must be the same.
  for (const std::int64_t step : {0, 1, 7, 50}) {
    Terminal terminal(true, step);
    PlayRun(terminal.console);
    terminal.console.Finish();
    SCOPED_TRACE(step);
    ExpectShowsModel(terminal);
  }
}

TEST(TerminalRenderer, ClearsTheTerminalFirstAndKeepsTheCursorWhereTheProgramLeftIt) {
  Terminal terminal;
  terminal.console.WriteLine(std::string(80, 'x'));
  terminal.console.Finish();
  EXPECT_EQ(terminal.sent.rfind("\x1b[0m\x1b[2J", 0), 0u);
  ExpectShowsModel(terminal);
  EXPECT_EQ(terminal.sent.find("\x1b[?1049"), std::string::npos);  // no alternate screen
}

TEST(TerminalRenderer, WithoutColourTheLayoutStays) {
  Terminal terminal(false, 50);
  PlayRun(terminal.console);
  terminal.console.Finish();
  ExpectShowsModel(terminal, false);
  // Matches a colour sequence with a nonzero digit in it, so a plain reset is still allowed.
  const std::regex colour_sequence("\x1b\\[[0-9;]*[1-9][0-9;]*m");
  EXPECT_FALSE(std::regex_search(terminal.sent, colour_sequence));
}

TEST(TerminalRenderer, NoHostByteReachesTheTerminalAsAControl) {
  Terminal terminal;
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte)
    bytes += static_cast<char>(byte);
  terminal.console.WriteLine(bytes);
  terminal.console.Finish();
  const std::string& sent = terminal.sent;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const auto byte = static_cast<unsigned char>(sent[i]);
    // The bytes of multi-byte UTF-8 characters are 0x80 or above and pass this check, which leaves
    // the escape that opens a sequence as the one control allowed.
    if (byte < 0x20 || byte == 0x7F) {
      ASSERT_EQ(byte, 0x1B) << i;
      ASSERT_EQ(sent[i + 1], '[') << i;
    }
  }
  VtReplay replay;
  replay.Feed(sent);
  EXPECT_EQ(replay.At(1, 2).glyph, U'\u263A');
  EXPECT_EQ(replay.At(1, 28).glyph, U'\u2190');
  EXPECT_EQ(replay.At(2, 0xC4 - 80 + 1).glyph, U'\u2500');
  EXPECT_EQ(replay.At(4, 0xFF - 240 + 1).glyph, U'\u00A0');
}

TEST(TerminalRenderer, RedrawsAreCoalescedOnTheClock) {
  Terminal frozen;
  for (int line = 0; line < 500; ++line)
    frozen.console.WriteLine("line");
  EXPECT_EQ(frozen.writes, 1);
  frozen.console.Finish();
  EXPECT_EQ(frozen.writes, 2);
  ExpectShowsModel(frozen);

  // Each look at the clock moves it 10 ms: at most one drawing every 34 ms.
  Terminal ticking(true, 10);
  for (int line = 0; line < 500; ++line) {
    ticking.console.WriteLine("line " + std::to_string(line));
  }
  EXPECT_LE(ticking.writes, (ticking.now - 1000) / kFrameMillis + 1);
  // Stops the upper bound from being met by hardly drawing at all.
  EXPECT_GE(ticking.writes, 100);
}

// Bytes sent for a bar that goes through calls of one area of `headers` messages.
std::size_t BarBytes(Terminal& terminal, int headers, bool clock_from_calls) {
  ShowHeading(terminal.console, "Heading");
  // Sends the heading now, so that it is not counted as part of the bar.
  terminal.console.Finish();
  const std::size_t before = terminal.sent.size();
  for (int i = 1; i <= headers; ++i) {
    if (clock_from_calls)
      terminal.now = i / 1000;  // a microsecond a call
    ShowProgress(terminal.console, static_cast<float>(i) / static_cast<float>(headers) * 100.0f);
  }
  terminal.console.Finish();
  return terminal.sent.size() - before;
}

TEST(TerminalRenderer, AMillionCallBarCostsNoMoreThanItsSeventyOneStates) {
  // Every state drawn: the clock jumps a second at every look.
  Terminal every_state(true, 1000);
  // The bar has 70 cells and so 71 fill levels, and 213 calls give each level about three.
  const std::size_t states = BarBytes(every_state, 71 * 3, false);

  Terminal fast(true, 0);
  EXPECT_LE(BarBytes(fast, 1000000, true), states);
  ExpectShowsModel(fast);

  Terminal real(true, 0);
  Console real_console(std::make_unique<TerminalRenderer>(
      [&real](std::string_view bytes) { real.sent += bytes; }, MonotonicMillis, true));
  // After the swap the console runs on the real clock, while its bytes still go to the string that
  // BarBytes measures.
  std::swap(real.console, real_console);
  EXPECT_LE(BarBytes(real, 1000000, false), states);
}

}  // namespace
}  // namespace pexor
