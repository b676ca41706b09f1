// The figures of one area as the outputs write them, worked out once: each output
// writes most of them, and a large host has thousands of areas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "insight/area_activity.hpp"
#include "report/area_statistics.hpp"

namespace pexor {

// A short text held in place: a number or a date.
class ShortText {
 public:
  static constexpr std::size_t kRoom = 16;

  std::string_view View() const { return {text_, size_}; }
  bool Empty() const { return size_ == 0; }
  // Room for kRoom characters; End marks where they end.
  char* Begin() { return text_; }
  void End(const char* end) { size_ = static_cast<unsigned char>(end - text_); }

 private:
  char text_[kRoom];
  unsigned char size_ = 0;
};

// A real as the outputs write it.
struct RealTexts {
  ShortText exact;    // the fewest digits that read back as the same single-precision value
  std::string shown;  // rounded to one decimal, as the report's column shows it
};

struct AreaFigures {
  std::int64_t posts_7d = 0;
  std::int64_t posts_30d = 0;
  bool dormant = false;
  RealTexts average_age;
  RealTexts flow;
  // "YYYY-MM-DD" of the newest and oldest dated post; empty when there is none.
  ShortText newest;
  ShortText oldest;
  // What IsPlainText says of the file name and the title.
  bool plain_file = false;
  bool plain_title = false;
};

struct AreaResult;

// The area's figures from the rest of its result, written in place: thousands of areas,
// nothing moved for them.
void WorkOutFigures(AreaResult& area, std::int32_t dormant_days);

}  // namespace pexor
