// Standard output that is no terminal (a pipe, a file, cron): each line written with a
// line end becomes a UTF-8 text line; painting without a line end is not shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/renderer.hpp"

namespace pexor {

class PlainRenderer : public Renderer {
 public:
  using Sink = std::function<void(std::string_view)>;
  using Millis = std::function<std::int64_t()>;

  // Lines gather up to this many bytes, or for one frame of the given clock, before
  // they go out in one write: a line per system call was a large part of a run on small
  // bases. Errors and the end of the run send them at once.
  static constexpr std::size_t kFlushBytes = 8192;
  static constexpr std::int64_t kFlushMillis = 34;

  // Lines go to out, fatal and error lines to errors. Without a clock, every
  // presentation sends the lines.
  PlainRenderer(Sink out, Sink errors, Millis millis = nullptr);

  void Text(std::string_view text) override;
  void LineEnd() override;
  void Painted() override;
  void ErrorLine(std::string_view text) override;
  bool Present(const Screen& screen, bool final) override;
  bool ShowsCells() const override { return false; }

 private:
  void Flush();

  Sink out_sink_;
  Sink error_sink_;
  Millis millis_;
  std::int64_t last_flush_ = 0;
  bool line_ended_ = false;
  std::string line_;
  std::string out_;
};

}  // namespace pexor
