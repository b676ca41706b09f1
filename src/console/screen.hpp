// The 80x25 text screen the program draws on: CP437 bytes and colours per cell, the
// cursor, the current colours and the text region. Renderers only ever show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pexor {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// Colour numbers of the 16-colour PC text palette.
struct Colours {
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const Colours&) const = default;
};

struct Cell {
  std::uint8_t glyph = ' ';
  Colours colours;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  // Rows and columns count from 1.
  const Cell& At(int row, int column) const;
  // The row's bytes, all 80 of them.
  std::string RowText(int row) const;
  int CursorRow() const { return row_; }
  // 81 after a write into column 80: the wrap waits for the next character, so an
  // 80-column line followed by a line end takes one row.
  int CursorColumn() const { return column_; }
  Colours colours() const { return colours_; }
  int RegionTop() const { return region_top_; }
  int RegionBottom() const { return region_bottom_; }
  // Grows with every change, so an unchanged screen can be recognised cheaply.
  std::uint64_t version() const { return version_; }

  // Writes at the cursor in the current colours, wrapping onto the next row of the text
  // region after column 80.
  void Write(std::string_view text);
  // Writes within one row from the given cell in the given colours, cut at column 80;
  // the cursor and the current colours stay as they are.
  void PaintAt(int row, int column, std::string_view text, Colours colours);
  // Column 1 of the next row; on the region's bottom row the region scrolls up by one.
  void LineEnd();
  // Out-of-range positions are brought to the nearest cell.
  void MoveCursor(int row, int column);
  void SetColours(Colours colours);
  // Leaves the cursor where it is. Rows are kept on the screen; an empty band is ignored.
  void SetTextRegion(int top, int bottom);
  // Blanks the region's rows in the current colours; cursor to its top row, column 1.
  void ClearTextRegion();

 private:
  Cell& CellAt(int row, int column);
  void LineFeed();

  std::array<Cell, kScreenColumns * kScreenRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  Colours colours_;
  int region_top_ = 1;
  int region_bottom_ = kScreenRows;
  std::uint64_t version_ = 0;
};

}  // namespace pexor
