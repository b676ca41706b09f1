/*
 * Turns the cell screen into escape sequences by comparing each cell with shown_, the record of
 * what the terminal already holds, and sending the differences. Present limits the rate, Draw
 * walks the grid and gathers one frame in out_, and MoveTo drops moves that the tracked cursor
 * makes needless. The tracked cells, cursor and colours must follow exactly what was sent, or
 * later frames would skip cells that are wrong on the terminal.
 */
#include "console/terminal_renderer.hpp"

#include <algorithm>
#include <utility>

#include "console/cp437.hpp"

namespace pexor {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kClearAll = "\x1b[2J";

// PC colour numbers follow blue-green-red bit order, ANSI red-green-blue.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Bit 8 picks the bright base and the low three bits the hue: colour 9 with bases 30 and 90 gives
// 90 + 4 = 94.
int AnsiCode(int colour, int normal_base, int bright_base) {
  const int base = (colour & 8) != 0 ? bright_base : normal_base;
  return base + kAnsiOf[colour & 7];
}

void AppendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

}  // namespace

TerminalRenderer::TerminalRenderer(Sink sink, Millis millis, bool colour)
    : sink_(std::move(sink)), millis_(std::move(millis)), colour_(colour) {}

TerminalRenderer::Shown TerminalRenderer::Wanted(const Cell& cell) const {
  if (!colour_) {
    return {cell.glyph, kDefault};
  }
  // Packs the foreground into the low four bits and the background above it: 7 on 1 gives 23. The
  // result is never kDefault, so with colour on even blank cells are sent in the first frame.
  return {cell.glyph, (cell.colours.foreground & 15) | ((cell.colours.background & 15) << 4)};
}

bool TerminalRenderer::Present(const Screen& screen, bool final) {
  if (!final) {
    const std::int64_t now = millis_();
    // The first frame goes out whatever the clock says. A frame skipped here loses nothing, since
    // the next drawing compares against the terminal's state and not against the previous screen.
    if (drawn_once_ && now - last_draw_ < kFrameMillis) {
      return false;
    }
    last_draw_ = now;
  }
  drawn_once_ = true;
  Draw(screen, final);
  return true;
}

void TerminalRenderer::MoveTo(int row, int column) {
  if (row == cursor_row_ && column == cursor_column_) {
    return;
  }
  out_ += "\x1b[";
  AppendNumber(out_, row);
  out_ += ';';
  AppendNumber(out_, column);
  out_ += 'H';
  cursor_row_ = row;
  cursor_column_ = column;
}

void TerminalRenderer::Draw(const Screen& screen, bool final) {
  if (!started_) {
    // The whole terminal, not just our corner, so nothing of the shell stays beside it.
    out_ += kReset;
    out_ += kClearAll;
    started_ = true;
    colours_ = kDefault;
    // Row 0 equals no real position, so the next MoveTo is certain to send its sequence.
    cursor_row_ = kUnknown;
  }
  if (!cursor_hidden_) {
    out_ += kHideCursor;
    cursor_hidden_ = true;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Writing the last cell of the last row could scroll a terminal of exactly 80x25.
      if (row == kScreenRows && column == kScreenColumns) {
        continue;
      }
      Shown& shown = shown_[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
      const Shown wanted = Wanted(screen.At(row, column));
      if (shown == wanted) {
        continue;
      }
      MoveTo(row, column);
      // Without colour both sides stay kDefault, so no colour sequence is sent and the negative
      // value is never taken apart.
      if (wanted.colours != colours_) {
        out_ += "\x1b[";
        AppendNumber(out_, AnsiCode(wanted.colours & 15, 30, 90));
        out_ += ';';
        AppendNumber(out_, AnsiCode(wanted.colours >> 4, 40, 100));
        out_ += 'm';
        colours_ = wanted.colours;
      }
      AppendCp437AsUtf8(out_, wanted.glyph);
      shown = wanted;
      // After column 80 the terminal waits to wrap; only an explicit move is sure.
      cursor_column_ = column == kScreenColumns ? kUnknown : column + 1;
      if (column == kScreenColumns) {
        cursor_row_ = kUnknown;
      }
    }
  }
  // The screen's cursor may stand at column 81 while a wrap is pending; the terminal gets column
  // 80 then.
  MoveTo(screen.CursorRow(), std::min(screen.CursorColumn(), kScreenColumns));
  // The tracked state is reset along with the terminal's, so a drawing after a final one hides the
  // cursor and sets colours anew.
  if (final) {
    out_ += kReset;
    out_ += kShowCursor;
    colours_ = kDefault;
    cursor_hidden_ = false;
  }
  if (!out_.empty()) {
    sink_(out_);
    out_.clear();
  }
}

}  // namespace pexor
