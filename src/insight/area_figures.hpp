// The figures of one area as the outputs write them, worked out once: each output
// writes most of them, and a large host has thousands of areas.
#pragma once

#include <cstdint>
#include <string_view>

#include "insight/area_activity.hpp"
#include "insight/in_place_text.hpp"
#include "report/area_statistics.hpp"

namespace pexor {

// A number or a date, at most 15 characters ("-1.17549435e-38", "YYYY-MM-DD").
using ShortText = InPlaceText<16>;

// A real as the outputs write it.
struct RealTexts {
  ShortText exact;    // the fewest digits that read back as the same single-precision value
  // Rounded to one decimal, as the report's column shows it: at most a float's 39 whole
  // digits, a sign and ".d".
  InPlaceText<48> shown;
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
