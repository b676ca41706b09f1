// Where an output's text goes while it is made.
#pragma once

#include <cstddef>
#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>

namespace pexor {

// An output's text: its memory may come from room the run has to spare.
using OutputText = std::pmr::string;

// A buffer that is handed on a chunk at a time: a large host's page is most of a
// megabyte, and fresh memory for it whole costs a fault a page.
class TextSink {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;

  // Everything kept in text, for the caller.
  explicit TextSink(OutputText& text) : text_(text) {}
  // Handed to write once it holds a chunk, and the rest by Finish.
  TextSink(OutputText& text, std::function<void(std::string_view)> write)
      : text_(text), write_(std::move(write)) {}

  // What is appended to goes here.
  OutputText& text() { return text_; }
  // Between two pieces of the text (an area's row, say).
  void Pause() {
    if (write_ && text_.size() >= kChunk)
      Hand();
  }
  // After the last piece.
  void Finish() {
    if (write_)
      Hand();
  }

 private:
  void Hand() {
    write_(text_);
    text_.clear();
  }

  OutputText& text_;
  std::function<void(std::string_view)> write_;
};

}  // namespace pexor
