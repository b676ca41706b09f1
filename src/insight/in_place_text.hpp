// A short text held in place: an area's result holds several, and thousands of results
// are made, put in order and read without one allocation or a copy that is not a
// plain move of bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace pexor {

template <std::size_t N>
class InPlaceText {
  static_assert(N <= 255, "the length is kept in one byte");

 public:
  static constexpr std::size_t kRoom = N;

  InPlaceText() = default;
  // A longer text is a std::length_error: the room is sized for the longest there is.
  InPlaceText(std::string_view text) { Assign(text); }  // NOLINT: a text stands for it
  InPlaceText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  std::string_view View() const { return {text_, size_}; }
  operator std::string_view() const { return View(); }  // NOLINT: read as a text
  std::size_t size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  bool operator==(std::string_view other) const { return View() == other; }

  // Room for kRoom characters, written in place; End marks where they end.
  char* Begin() { return text_; }
  void End(const char* end) { size_ = static_cast<std::uint8_t>(end - text_); }

 private:
  void Assign(std::string_view text) {
    if (text.size() > N)
      throw std::length_error("a text longer than its room");
    std::memcpy(text_, text.data(), text.size());
    size_ = static_cast<std::uint8_t>(text.size());
  }

  char text_[N];
  std::uint8_t size_ = 0;
};

}  // namespace pexor
