// The console of a run: the screen model and the renderer that shows it. Every console
// operation goes through here.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "console/renderer.hpp"
#include "console/screen.hpp"

namespace pexor {

class Console {
 public:
  // The model alone; nothing is shown.
  Console();
  explicit Console(std::unique_ptr<Renderer> renderer);

  const Screen& screen() const { return screen_; }

  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  void MoveCursor(int row, int column);
  // Paints text within one row in the given colours and leaves the cursor and the
  // current colours as they were: what moving there, writing and moving back does,
  // as one step.
  void PaintAt(int row, int column, std::string_view text, Colours colours);
  int CurrentRow() const { return screen_.CursorRow(); }
  void SetColours(Colours colours);
  void SetTextRegion(int top, int bottom);
  void ClearTextRegion();

  // A fatal or error line: on the screen at the cursor like any line (a plain console
  // sends it to standard error).
  void ShowErrorLine(std::string_view text);
  // Draws whatever is still waiting; called before every exit.
  void Finish();

  // Runs a composite operation and shows only its end state.
  template <typename Steps>
  void Atomically(Steps&& steps) {
    {
      const Nesting nesting(depth_);
      steps();
    }
    Present();
  }

  // Shows what is waiting if it is time to; next to free when nothing is.
  void Present() {
    if (waiting_ && depth_ == 0 && renderer_) {
      PresentWaiting();
    }
  }

  // False when only the lines written are shown, as on standard output that is not a
  // terminal: what is painted in between then only has to be right when it ends.
  bool ShowsCells() const { return !renderer_ || renderer_->ShowsCells(); }

  // What the progress row holds, so a call that would change nothing can skip the work
  // and a growing bar need only recolour its new part.
  static constexpr int kProgressUnknown = -2;
  int ShownProgress() const {
    return screen_.version() == progress_version_ ? progress_filled_ : kProgressUnknown;
  }
  void NoteProgress(int filled) {
    progress_filled_ = filled;
    progress_version_ = screen_.version();
  }

 private:
  struct Nesting {
    explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    int& depth_;
  };

  void Changed();
  void PresentWaiting();

  Screen screen_;
  std::unique_ptr<Renderer> renderer_;
  int depth_ = 0;
  bool waiting_ = false;
  int progress_filled_ = kProgressUnknown;
  std::uint64_t progress_version_ = 0;
};

}  // namespace pexor
