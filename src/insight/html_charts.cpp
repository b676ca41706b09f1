#include "insight/html_charts.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <string_view>

#include "insight/html_text.hpp"
#include "insight/output_text.hpp"

namespace pexor {

namespace {

constexpr int kSparkStep = 3;
constexpr int kSparkWidth = (kActivityDays - 1) * kSparkStep;
constexpr int kSparkHeight = 20;
constexpr int kSparkRise = kSparkHeight - 4;
constexpr int kChartWidth = 640;
constexpr int kBarHeight = 22;
constexpr int kLabelWidth = 240;
constexpr int kValueWidth = 70;

// "l3-18" to "l3 18", each step from one height to the next laid out once: a page has
// tens of thousands of them.
struct SparkStep {
  char text[8];  // copied whole, used as far as size
  std::size_t size;
};
constexpr int kSparkSpan = kSparkRise + 2;  // every height is within 0..kSparkSpan
constexpr auto kSparkSteps = [] {
  std::array<SparkStep, 2 * kSparkSpan + 1> steps{};
  for (int change = -kSparkSpan; change <= kSparkSpan; ++change) {
    SparkStep& step = steps[static_cast<std::size_t>(change + kSparkSpan)];
    const int size = change < 0 ? -change : change;
    std::size_t at = 0;
    step.text[at++] = 'l';
    step.text[at++] = static_cast<char>('0' + kSparkStep);
    step.text[at++] = change < 0 ? '-' : ' ';
    if (size >= 10)
      step.text[at++] = static_cast<char>('0' + size / 10);
    step.text[at++] = static_cast<char>('0' + size % 10);
    step.size = at;
  }
  return steps;
}();

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

char* SparklineSvg(char* at, const std::array<std::int64_t, kActivityDays>& daily_posts) {
  const std::int64_t most = *std::max_element(daily_posts.begin(), daily_posts.end());
  // The table beside it has the figures: the picture is for the eye alone. Whole units
  // and steps relative to the point before: a page holds thousands of these.
  static constexpr std::string_view kOpen =
      "<svg class=\"spark\" viewBox=\"0 0 87 20\" width=\"87\" height=\"20\" "
      "aria-hidden=\"true\"><path d=\"M0 ";
  static constexpr std::string_view kClose = "\"/></svg>";
  static_assert(kSparkWidth == 87 && kSparkHeight == 20 && kSparkStep == 3);
  static_assert(kOpen.size() + kActivityDays * 8 + kClose.size() <= kSparklineRoom);
  const auto height = [most](std::int64_t posts) {
    return kSparkHeight - 2 - (most > 0 ? (posts * kSparkRise + most / 2) / most : 0);
  };
  at += kOpen.copy(at, kOpen.size());
  // The oldest day at the left, today (index 0) at the right end.
  std::int64_t y = height(daily_posts[kActivityDays - 1]);
  at = WholeDigits(at, y);
  for (int k = kActivityDays - 2; k >= 0; --k) {
    const std::int64_t next = height(daily_posts[static_cast<std::size_t>(k)]);
    // Each step: "l3", a blank or a minus, and at most two digits (every y is within 0..18).
    const SparkStep& step = kSparkSteps[static_cast<std::size_t>(next - y + kSparkRise + 2)];
    std::memcpy(at, step.text, sizeof step.text);
    at += step.size;
    y = next;
  }
  return at + kClose.copy(at, kClose.size());
}

std::string BusiestAreasSvg(const AreaResults& areas, std::size_t most) {
  // Posts of the last 30 days and the place of each area with any; the busiest first,
  // an earlier area before a later one with as many.
  struct Busy {
    std::int64_t posts;
    std::size_t place;
  };
  std::vector<Busy> ranked;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const std::int64_t posts = areas[i].figures.posts_30d;
    if (posts > 0)
      ranked.push_back({posts, i});
  }
  if (ranked.empty())
    return {};
  const std::size_t shown = std::min(ranked.size(), most);
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown),
                    ranked.end(), [](const Busy& a, const Busy& b) {
                      return a.posts != b.posts ? a.posts > b.posts : a.place < b.place;
                    });
  std::vector<const AreaResult*> busiest;
  for (std::size_t i = 0; i < shown; ++i)
    busiest.push_back(&areas[ranked[i].place]);
  const double top = static_cast<double>(ranked.front().posts);
  const int height = static_cast<int>(busiest.size()) * kBarHeight;
  const int bar_room = kChartWidth - kLabelWidth - kValueWidth;
  std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(kChartWidth) + " " +
                    std::to_string(height) +
                    "\" role=\"img\"><title>The busiest areas of the last 30 days</title>";
  for (std::size_t i = 0; i < busiest.size(); ++i) {
    const AreaResult& area = *busiest[i];
    const std::int64_t posts = ranked[i].posts;
    const int y = static_cast<int>(i) * kBarHeight;
    const double width = std::max(1.0, bar_room * static_cast<double>(posts) / top);
    const std::string baseline = std::to_string(y + kBarHeight - 7);
    svg += "<g><text class=\"label\" x=\"" + std::to_string(kLabelWidth - 6) + "\" y=\"" +
           baseline + "\">" + HtmlHostText(area.title) + "</text><rect x=\"" +
           std::to_string(kLabelWidth) + "\" y=\"" + std::to_string(y + 3) + "\" width=\"" +
           Number(width) + "\" height=\"" + std::to_string(kBarHeight - 6) +
           "\"/><text class=\"value\" x=\"" + Number(kLabelWidth + width + 6) + "\" y=\"" +
           baseline + "\">" + std::to_string(posts) + "</text></g>";
  }
  return svg + "</svg>";
}

}  // namespace pexor
