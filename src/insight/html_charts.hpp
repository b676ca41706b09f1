// The inline SVG pictures of the web page.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "insight/area_activity.hpp"
#include "insight/area_result.hpp"

namespace pexor {

// Room enough for a sparkline.
inline constexpr std::size_t kSparklineRoom = 384;

// Posts per day over the last 30 days, today at the right, written at at; returns the
// end.
char* SparklineSvg(char* at, const std::array<std::int64_t, kActivityDays>& daily_posts);
// The same appended to out (a std::string or an OutputText).
template <typename Text>
void AppendSparklineSvg(Text& out, const std::array<std::int64_t, kActivityDays>& daily_posts) {
  char text[kSparklineRoom];
  out.append(text, SparklineSvg(text, daily_posts));
}

// A bar per area for the busiest areas of the last 30 days, busiest first (ties in the
// order given); empty when no area has a post in those days.
std::string BusiestAreasSvg(const AreaResults& areas, std::size_t most);

}  // namespace pexor
