#include "console/plain_renderer.hpp"

#include <utility>

#include "console/cp437.hpp"

namespace pexor {
namespace {

// Blank and NUL both show as an empty cell.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

std::string TextLine(std::string_view text) {
  std::string line = Cp437ToUtf8(WithoutTrailingBlanks(text));
  line += '\n';
  return line;
}

}  // namespace

PlainRenderer::PlainRenderer(Sink out, Sink errors, Millis millis)
    : out_sink_(std::move(out)), error_sink_(std::move(errors)), millis_(std::move(millis)) {
  if (millis_)
    last_flush_ = millis_();
}

void PlainRenderer::Text(std::string_view text) {
  line_ += text;
}

void PlainRenderer::LineEnd() {
  AppendCp437TextAsUtf8(out_, WithoutTrailingBlanks(line_));
  out_ += '\n';
  line_.clear();
  line_ended_ = true;
}

void PlainRenderer::Painted() {
  line_.clear();
}

void PlainRenderer::ErrorLine(std::string_view text) {
  line_.clear();
  // What came before the error stays before it.
  Flush();
  error_sink_(TextLine(text));
}

bool PlainRenderer::Present(const Screen&, bool final) {
  if (final || !millis_ || out_.size() >= kFlushBytes) {
    Flush();
  } else if (line_ended_) {
    // The clock is asked once per line, not at every paint.
    line_ended_ = false;
    if (millis_() - last_flush_ >= kFlushMillis)
      Flush();
  }
  return out_.empty();
}

void PlainRenderer::Flush() {
  if (!out_.empty()) {
    out_sink_(out_);
    out_.clear();
  }
  line_ended_ = false;
  if (millis_)
    last_flush_ = millis_();
}

}  // namespace pexor
