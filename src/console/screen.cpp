/*
 * Keeps the screen as one row-major array of cells, with a cursor, current colours and a band of
 * rows that scrolls. Text enters at the cursor; a wrap and a line end both go through LineFeed,
 * which either scrolls the band or steps down a row. Each public call that changes state raises
 * version_, even when the result looks the same, so an equal version means nothing was called in
 * between.
 */
#include "console/screen.hpp"

#include <algorithm>

namespace pexor {

Screen::Screen() = default;

// Positions are not checked, so callers must stay within rows 1 to 25 and columns 1 to 80; row 2,
// column 1 is index 80.
const Cell& Screen::At(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

Cell& Screen::CellAt(int row, int column) {
  return cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

std::string Screen::RowText(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(At(row, column).glyph));
  }
  return text;
}

void Screen::Write(std::string_view text) {
  ++version_;
  // A row at a time: the progress bar and every line pass through here.
  while (!text.empty()) {
    if (column_ > kScreenColumns) {
      column_ = 1;
      LineFeed();
    }
    // With the cursor at column 71 and 25 characters left, room is 10. The next pass wraps, puts
    // the other 15 from column 1 and leaves the cursor at column 16.
    const std::size_t room = static_cast<std::size_t>(kScreenColumns - column_ + 1);
    const std::string_view part = text.substr(0, room);
    const Colours colours = colours_;
    Cell* cell = &CellAt(row_, column_);
    for (const char byte : part)
      *cell++ = Cell{static_cast<std::uint8_t>(byte), colours};
    column_ += static_cast<int>(part.size());
    text.remove_prefix(part.size());
  }
}

void Screen::PaintAt(int row, int column, std::string_view text, Colours colours) {
  ++version_;
  row = std::clamp(row, 1, kScreenRows);
  column = std::clamp(column, 1, kScreenColumns);
  Cell* cell = &CellAt(row, column);
  for (const char byte : text.substr(0, static_cast<std::size_t>(kScreenColumns - column + 1)))
    *cell++ = Cell{static_cast<std::uint8_t>(byte), colours};
}

void Screen::LineEnd() {
  ++version_;
  column_ = 1;
  LineFeed();
}

void Screen::LineFeed() {
  // Only the region's bottom row scrolls: with region 10 to 24, rows 11 to 24 move up one and row
  // 24 is blanked. A cursor below the region steps down as far as row 25 and stays there.
  if (row_ == region_bottom_) {
    const auto first = cells_.begin() + (region_top_ - 1) * kScreenColumns;
    const auto last = cells_.begin() + region_bottom_ * kScreenColumns;
    std::copy(first + kScreenColumns, last, first);
    std::fill(last - kScreenColumns, last, Cell{' ', colours_});
  } else if (row_ < kScreenRows) {
    ++row_;
  }
}

void Screen::MoveCursor(int row, int column) {
  ++version_;
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
}

void Screen::SetColours(Colours colours) {
  ++version_;
  colours_ = colours;
}

void Screen::SetTextRegion(int top, int bottom) {
  ++version_;
  top = std::clamp(top, 1, kScreenRows);
  bottom = std::clamp(bottom, 1, kScreenRows);
  if (top <= bottom) {
    region_top_ = top;
    region_bottom_ = bottom;
  }
}

void Screen::ClearTextRegion() {
  ++version_;
  std::fill(cells_.begin() + (region_top_ - 1) * kScreenColumns,
            cells_.begin() + region_bottom_ * kScreenColumns, Cell{' ', colours_});
  row_ = region_top_;
  column_ = 1;
}

}  // namespace pexor
