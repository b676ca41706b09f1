// A small VT interpreter for the sequences the terminal renderer sends (and that tmux
// uses in a captured pane), so tests can compare what a terminal shows with the model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexor::testing {

// Replays terminal output into a grid of 25 rows by 80 columns. Feed passes bytes one at a time
// through a small state machine, which puts glyphs at the cursor, moves it, or collects a CSI
// sequence and acts on its final byte. Parser state, cursor and colours persist between calls, so
// a sequence or a UTF-8 character may be split across them. Each glyph is stored with the colours
// current at that moment.
struct VtCell {
  char32_t glyph = U' ';
  int foreground = 39;  // SGR codes; 39 and 49 are the terminal's own colours
  int background = 49;
  // Set only by a printed glyph, so a printed space differs from a cell that was erased or
  // scrolled in.
  bool written = false;
};

class VtReplay {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Anything outside the renderer's vocabulary is recorded as unexpected.
  void Feed(std::string_view bytes) {
    for (const char c : bytes) {
      Byte(static_cast<unsigned char>(c));
    }
  }

  // Row and column count from 1 and are not range-checked: (1, 1) is index 0 and (25, 80) is 24 *
  // 80 + 79 = 1999, the last cell.
  const VtCell& At(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
  }
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  const std::vector<std::string>& unexpected() const { return unexpected_; }
  int scrolls() const { return scrolls_; }

 private:
  void Byte(unsigned char byte) {
    if (state_ == State::kEscape) {
      state_ = byte == '[' ? State::kCsi : State::kGround;
      if (byte != '[')
        unexpected_.push_back("ESC " + std::string(1, static_cast<char>(byte)));
      params_.clear();
      return;
    }
    if (state_ == State::kCsi) {
      // CAN abandons the sequence without acting on it; the next ESC clears the leftover
      // parameters.
      if (byte == 0x18) {
        state_ = State::kGround;
      } else if ((byte >= '0' && byte <= '9') || byte == ';' || byte == '?') {
        params_ += static_cast<char>(byte);
      } else {
        Csi(static_cast<char>(byte));
        state_ = State::kGround;
      }
      return;
    }
    if (pending_utf8_ > 0) {
      if ((byte & 0xC0) == 0x80) {
        // Each continuation byte adds six bits. For E2 94 80 the lead leaves 0x02, then 0x94 gives
        // 0x94, and 0x80 gives 0x2500.
        code_ = (code_ << 6) | (byte & 0x3F);
        if (--pending_utf8_ == 0)
          Put(code_);
        return;
      }
      // The interrupting byte is not lost: it falls through and is handled as a fresh one.
      unexpected_.push_back("broken UTF-8");
      pending_utf8_ = 0;
    }
    if (byte == 0x1B) {
      state_ = State::kEscape;
    } else if (byte == 0x18) {
      // CAN outside a sequence does nothing.
    } else if (byte == '\r') {
      column_ = 1;
      wrap_pending_ = false;
    } else if (byte == '\n') {
      LineFeed();
      wrap_pending_ = false;
    } else if (byte < 0x20 || byte == 0x7F) {
      unexpected_.push_back("control byte " + std::to_string(byte));
    } else if (byte < 0x80) {
      Put(byte);
    } else if ((byte & 0xE0) == 0xC0) {
      code_ = byte & 0x1F;
      pending_utf8_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
      code_ = byte & 0x0F;
      pending_utf8_ = 2;
    } else {
      // Stray continuation bytes and four-byte leads end up here, so glyphs above U+FFFF are not
      // decoded.
      unexpected_.push_back("UTF-8 lead " + std::to_string(byte));
    }
  }

  void Put(char32_t glyph) {
    // The wrap is deferred: a glyph in column 80 leaves the cursor there, and only the next glyph
    // starts a new line. Filling the last cell of row 25 therefore does not scroll by itself.
    if (wrap_pending_) {
      column_ = 1;
      LineFeed();
      wrap_pending_ = false;
    }
    VtCell& cell = cells_[static_cast<std::size_t>((row_ - 1) * kColumns + column_ - 1)];
    cell = {glyph, foreground_, background_, true};
    if (column_ == kColumns) {
      wrap_pending_ = true;
    } else {
      ++column_;
    }
  }

  // Keeps the column. On the last row the contents move up instead, and the new bottom row gets
  // default colours, not the current background.
  void LineFeed() {
    if (row_ < kRows) {
      ++row_;
      return;
    }
    ++scrolls_;
    for (std::size_t i = 0; i + kColumns < cells_.size(); ++i)
      cells_[i] = cells_[i + kColumns];
    for (std::size_t i = cells_.size() - kColumns; i < cells_.size(); ++i)
      cells_[i] = VtCell{};
  }

  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    std::string current;
    // The added ";" flushes the last number. An empty parameter counts as 0, so "1;;5" gives 1, 0,
    // 5 and a bare "CSI m" resets the colours.
    for (const char c : params_ + ";") {
      if (c == ';') {
        numbers.push_back(current.empty() ? 0 : std::stoi(current));
        current.clear();
      } else if (c != '?') {
        current += c;
      }
    }
    return numbers;
  }

  void Csi(char final) {
    const std::vector<int> n = Numbers();
    // A colour change between column 80 and the next glyph must not cancel the pending wrap; other
    // sequences do.
    if (final != 'm')
      wrap_pending_ = false;
    // Both parameters are required, and they are clamped to the grid: "30;0" goes to row 25,
    // column 1.
    if (final == 'H' && n.size() == 2) {
      row_ = n[0] < 1 ? 1 : (n[0] > kRows ? kRows : n[0]);
      column_ = n[1] < 1 ? 1 : (n[1] > kColumns ? kColumns : n[1]);
    } else if (final == 'm') {
      for (const int code : n) {
        if (code == 0) {
          foreground_ = 39;
          background_ = 49;
        } else if (code == 39 || code == 49) {
          (code == 39 ? foreground_ : background_) = code;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
          foreground_ = code;
        } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
          background_ = code;
        } else {
          unexpected_.push_back("SGR " + std::to_string(code));
        }
      }
    } else if (final == 'J' && params_ == "2") {
      // Erased cells take the current background, and the cursor stays where it is.
      for (VtCell& cell : cells_)
        cell = VtCell{U' ', 39, background_, false};
    } else if ((final == 'l' || final == 'h') && params_ == "?25") {
      cursor_visible_ = final == 'h';
    } else {
      unexpected_.push_back("CSI " + params_ + final);
    }
  }

  enum class State { kGround, kEscape, kCsi };
  std::array<VtCell, kRows * kColumns> cells_{};
  State state_ = State::kGround;
  std::string params_;
  int pending_utf8_ = 0;
  char32_t code_ = 0;
  int row_ = 1;
  int column_ = 1;
  // True only while column_ is 80 and that column has just been written.
  bool wrap_pending_ = false;
  bool cursor_visible_ = true;
  int foreground_ = 39;
  int background_ = 49;
  int scrolls_ = 0;
  std::vector<std::string> unexpected_;
};

}  // namespace pexor::testing
