// Draws the screen with VT/ANSI sequences in the top-left 80x25 of a terminal, sending
// only the cells that changed, at most about 30 times a second.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/renderer.hpp"

namespace pexor {

// Colours reset, cursor shown, cursor below row 25. Leads with CAN, which ends a
// sequence that a signal may have cut short.
inline constexpr std::string_view kTerminalRestore = "\x18\x1b[0m\x1b[?25h\x1b[25;1H\r\n";

// Milliseconds between two drawings, so that a frame is never waited for.
inline constexpr std::int64_t kFrameMillis = 34;

class TerminalRenderer : public Renderer {
 public:
  using Sink = std::function<void(std::string_view)>;
  using Millis = std::function<std::int64_t()>;

  // Without colour the layout is drawn in the terminal's own colours.
  TerminalRenderer(Sink sink, Millis millis, bool colour);

  void Text(std::string_view) override {}
  void LineEnd() override {}
  void Painted() override {}
  void ErrorLine(std::string_view) override {}
  bool Present(const Screen& screen, bool final) override;

 private:
  // A cell as the terminal holds it; colours kDefault after the initial clear.
  struct Shown {
    std::uint8_t glyph = ' ';
    int colours = kDefault;
    bool operator==(const Shown&) const = default;
  };
  static constexpr int kDefault = -1;
  static constexpr int kUnknown = 0;

  void Draw(const Screen& screen, bool final);
  void MoveTo(int row, int column);
  Shown Wanted(const Cell& cell) const;

  Sink sink_;
  Millis millis_;
  bool colour_;
  bool started_ = false;
  bool cursor_hidden_ = false;
  bool drawn_once_ = false;
  std::int64_t last_draw_ = 0;
  int cursor_row_ = kUnknown;
  int cursor_column_ = kUnknown;
  int colours_ = kDefault;
  std::array<Shown, kScreenColumns * kScreenRows> shown_{};
  std::string out_;
};

}  // namespace pexor
