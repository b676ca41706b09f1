#include "insight/html_charts.hpp"

#include <algorithm>
#include <cstdio>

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

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

void AppendSparklineSvg(std::string& out,
                        const std::array<std::int64_t, kActivityDays>& daily_posts) {
  const std::int64_t most = *std::max_element(daily_posts.begin(), daily_posts.end());
  // The table beside it has the figures: the picture is for the eye alone. Whole units
  // and steps relative to the point before: a page holds thousands of these.
  out += "<svg class=\"spark\" viewBox=\"0 0 ";
  AppendWhole(out, kSparkWidth);
  out += ' ';
  AppendWhole(out, kSparkHeight);
  out += "\" width=\"";
  AppendWhole(out, kSparkWidth);
  out += "\" height=\"";
  AppendWhole(out, kSparkHeight);
  out += "\" aria-hidden=\"true\"><path d=\"M0 ";
  std::int64_t y = 0;
  // The oldest day at the left, today (index 0) at the right end.
  for (int k = kActivityDays - 1; k >= 0; --k) {
    const std::int64_t posts = daily_posts[static_cast<std::size_t>(k)];
    const std::int64_t next =
        kSparkHeight - 2 - (most > 0 ? (posts * kSparkRise + most / 2) / most : 0);
    if (k == kActivityDays - 1) {
      AppendWhole(out, next);
    } else {
      out += 'l';
      AppendWhole(out, kSparkStep);
      if (next - y >= 0)
        out += ' ';
      AppendWhole(out, next - y);
    }
    y = next;
  }
  out += "\"/></svg>";
}

std::string BusiestAreasSvg(const std::vector<AreaResult>& areas, std::size_t most) {
  std::vector<const AreaResult*> busiest;
  for (const AreaResult& area : areas) {
    if (area.activity.PostsWithin(kActivityDays) > 0)
      busiest.push_back(&area);
  }
  if (busiest.empty())
    return {};
  std::stable_sort(busiest.begin(), busiest.end(), [](const AreaResult* a, const AreaResult* b) {
    return a->activity.PostsWithin(kActivityDays) > b->activity.PostsWithin(kActivityDays);
  });
  busiest.resize(std::min(busiest.size(), most));
  const double top = static_cast<double>(busiest.front()->activity.PostsWithin(kActivityDays));
  const int height = static_cast<int>(busiest.size()) * kBarHeight;
  const int bar_room = kChartWidth - kLabelWidth - kValueWidth;
  std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(kChartWidth) + " " +
                    std::to_string(height) +
                    "\" role=\"img\"><title>The busiest areas of the last 30 days</title>";
  for (std::size_t i = 0; i < busiest.size(); ++i) {
    const AreaResult& area = *busiest[i];
    const std::int64_t posts = area.activity.PostsWithin(kActivityDays);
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
