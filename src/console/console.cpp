/*
 * Operations change the screen model first, tell the renderer, if there is one, about text or
 * painting, and then ask for a redraw. The redraw is held back inside a composite operation and
 * stays pending when the renderer declines it, so Finish has to come last.
 */
#include "console/console.hpp"

#include <utility>

namespace pexor {

Console::Console() = default;

Console::Console(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}

void Console::Write(std::string_view text) {
  screen_.Write(text);
  if (renderer_) {
    renderer_->Text(text);
  }
  Changed();
}

void Console::WriteLine(std::string_view text) {
  screen_.Write(text);
  screen_.LineEnd();
  if (renderer_) {
    renderer_->Text(text);
    renderer_->LineEnd();
  }
  Changed();
}

void Console::MoveCursor(int row, int column) {
  screen_.MoveCursor(row, column);
  if (renderer_) {
    renderer_->Painted();
  }
  Changed();
}

void Console::PaintAt(int row, int column, std::string_view text, Colours colours) {
  screen_.PaintAt(row, column, text, colours);
  if (renderer_) {
    renderer_->Painted();
  }
  Changed();
}

void Console::SetColours(Colours colours) {
  screen_.SetColours(colours);
  Changed();
}

void Console::SetTextRegion(int top, int bottom) {
  screen_.SetTextRegion(top, bottom);
  Changed();
}

void Console::ClearTextRegion() {
  screen_.ClearTextRegion();
  if (renderer_) {
    renderer_->Painted();
  }
  Changed();
}

void Console::ShowErrorLine(std::string_view text) {
  screen_.Write(text);
  screen_.LineEnd();
  if (renderer_) {
    renderer_->ErrorLine(text);
  }
  Changed();
}

void Console::Finish() {
  if (renderer_) {
    // Neither the waiting flag nor the nesting depth is tested here, unlike in Present.
    renderer_->Present(screen_, true);
  }
  waiting_ = false;
}

void Console::Changed() {
  waiting_ = true;
  Present();
}

void Console::PresentWaiting() {
  // Present has already checked that a renderer exists. A false result keeps the change waiting,
  // so a later Present tries again.
  waiting_ = !renderer_->Present(screen_, false);
}

}  // namespace pexor
