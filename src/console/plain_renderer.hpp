// Standard output that is no terminal (a pipe, a file, cron): each line written with a
// line end becomes a UTF-8 text line; painting without a line end is not shown.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/renderer.hpp"

namespace pexor {

class PlainRenderer : public Renderer {
 public:
  using Sink = std::function<void(std::string_view)>;

  // Lines go to out, fatal and error lines to errors.
  PlainRenderer(Sink out, Sink errors);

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
  std::string line_;
  std::string out_;
};

}  // namespace pexor
