// How the screen reaches the user. The console tells a renderer what the program writes
// and asks it to show the screen after every operation.
#pragma once

#include <string_view>

#include "console/screen.hpp"

namespace pexor {

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Text written at the cursor (CP437 bytes), and a line end after it.
  virtual void Text(std::string_view text) = 0;
  virtual void LineEnd() = 0;
  // The cursor was placed or a region cleared: text written since the last line end was
  // painting, not a line.
  virtual void Painted() = 0;
  // A fatal or error line; it is on the screen as well.
  virtual void ErrorLine(std::string_view text) = 0;
  // Shows the screen if it is time to; always when final. False while something is
  // still waiting to be shown.
  virtual bool Present(const Screen& screen, bool final) = 0;
  // Whether the user sees the cells at all, or only the lines written.
  virtual bool ShowsCells() const { return true; }
};

}  // namespace pexor
