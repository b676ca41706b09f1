/*
 * Builds the whole page as one string from a finished WeeklySummary, with styles and charts
 * inline. HistoryPage writes the heading, the chart of all areas, the two short lists and then an
 * article for each area. The list entries link to the articles by position in summary.areas, so
 * that vector must stay as it is while the page is built. The summary must hold at least one week,
 * and each series a count for every week.
 */
#include "history/html_view.hpp"

#include <algorithm>
#include <cstdio>

#include "history/iso_day.hpp"
#include "insight/html_text.hpp"

namespace pexor {

namespace {

// The most entries shown in the busiest list and in the fading list.
constexpr std::size_t kListed = 5;
// Units of the SVG viewBox, not pixels: the style stretches the chart to the width of the page.
constexpr int kChartWidth = 600;
constexpr int kChartHeight = 120;
// Height kept free below the bars for the two dates, which leaves 120 - 16 = 104 units above the
// base line.
constexpr int kAxisBand = 16;

constexpr const char* kStyle = R"css(
:root { color-scheme: light dark; --fg: #1b1b1b; --bg: #fdfdfd; --muted: #666;
  --bar: #3567b5; --rising: #207a3c; --falling: #b3261e; --dormant: #777; --rule: #ddd; }
@media (prefers-color-scheme: dark) {
  :root { --fg: #e8e8e8; --bg: #161616; --muted: #aaa; --bar: #7aa7ef; --rising: #6fcf8b;
    --falling: #ff8a80; --dormant: #999; --rule: #333; } }
body { margin: 0; font: 16px/1.4 system-ui, sans-serif; color: var(--fg); background: var(--bg); }
main { max-width: 52rem; margin: 0 auto; padding: 1rem; }
h1 { font-size: 1.5rem; margin: 0 0 .25rem; }
h2 { font-size: 1.2rem; border-bottom: 1px solid var(--rule); margin-top: 2rem; }
h3 { font-size: 1rem; margin: 1.25rem 0 .25rem; }
.meta, .figures { color: var(--muted); margin: .25rem 0; }
svg.chart { width: 100%; height: auto; display: block; }
svg.chart rect { fill: var(--bar); }
svg.chart text { fill: var(--muted); font-size: 11px; }
svg.chart line { stroke: var(--rule); }
.trend { font-weight: 600; }
.rising { color: var(--rising); } .falling { color: var(--falling); }
.dormant { color: var(--dormant); }
ol { padding-left: 1.5rem; }
a { color: inherit; }
@media print { body { background: #fff; color: #000; } svg.chart rect { fill: #444; }
  article { break-inside: avoid; } }
)css";

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// The trend's name is both the word shown and the CSS class, so the names must match the .rising,
// .falling and .dormant rules in kStyle to be coloured.
std::string TrendSpan(const AreaSeries& series) {
  const std::string name(TrendName(series.trend));
  return "<span class=\"trend " + name + "\">" + name + "</span>";
}

std::string Figures(const AreaSeries& series) {
  // Number writes a minus by itself, so only a rising slope needs its sign added.
  const std::string sign = series.slope > 0 ? "+" : "";
  return "<p class=\"figures\">" + TrendSpan(series) + ", " + std::to_string(series.total) +
         " posts, " + sign + Number(series.slope) + " posts a week per week</p>\n";
}

std::string Chart(const AreaSeries& series, const WeeklySummary& summary,
                  const std::string& label) {
  const std::size_t count = series.weeks.size();
  // At least 1, so that a series of nothing but zeros doesn't divide by zero below. The series
  // must not be empty, as max_element's result is read at once.
  const std::int64_t most =
      std::max<std::int64_t>(1, *std::max_element(series.weeks.begin(), series.weeks.end()));
  const int plot = kChartHeight - kAxisBand;
  // Each week gets an equal share of the width: with 8 weeks a slot is 75 units, its bar 60 wide
  // with 7.5 free on either side.
  const double slot = static_cast<double>(kChartWidth) / static_cast<double>(count);
  std::string svg = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(kChartWidth) + " " +
                    std::to_string(kChartHeight) + "\" role=\"img\" aria-label=\"" +
                    HtmlEscaped(label) + ": posts per week\">\n";
  svg += "<line x1=\"0\" y1=\"" + std::to_string(plot) + "\" x2=\"" + std::to_string(kChartWidth) +
         "\" y2=\"" + std::to_string(plot) + "\"/>\n";
  for (std::size_t w = 0; w < count; ++w) {
    // The busiest week reaches 104 - 12 = 92 units, which leaves room for the figure at the top
    // left. With a maximum of 40, a week of 20 posts gets 46.
    const double height = static_cast<double>(plot - 12) * static_cast<double>(series.weeks[w]) /
                          static_cast<double>(most);
    // SVG counts y downwards, so a bar starts at plot - height to stand on the base line: a height
    // of 46 starts at 58. The title inside gives the exact count, usually shown as a tooltip.
    svg += "<rect x=\"" + Number(slot * static_cast<double>(w) + slot * 0.1) + "\" y=\"" +
           Number(plot - height) + "\" width=\"" + Number(slot * 0.8) + "\" height=\"" +
           Number(height) + "\"><title>week from " + IsoDayText(summary.week_starts[w]) + ": " +
           std::to_string(series.weeks[w]) + " posts</title></rect>\n";
  }
  // The scale has this one figure: the count that a bar of full height stands for. It reads 1 when
  // every week is zero.
  svg += "<text x=\"0\" y=\"10\">" + std::to_string(most) + "</text>\n";
  svg += "<text x=\"0\" y=\"" + std::to_string(kChartHeight - 3) + "\">" +
         IsoDayText(summary.week_starts.front()) + "</text>\n";
  svg += "<text x=\"" + std::to_string(kChartWidth) + "\" y=\"" + std::to_string(kChartHeight - 3) +
         "\" text-anchor=\"end\">" + IsoDayText(summary.last_day) + "</text>\n";
  return svg + "</svg>\n";
}

std::string AreaName(const AreaSeries& series) {
  return series.title.empty() ? series.file : series.file + " \u2014 " + series.title;
}

// Shared by the links and the articles' ids, which keeps them in step. Numbers start at 1, so
// index 0 gives "area-1".
std::string Anchor(std::size_t index) {
  return "area-" + std::to_string(index + 1);
}

std::string ListItem(const WeeklySummary& summary, const AreaSeries& series) {
  // The position comes from the address, so series must be an element of summary.areas itself. A
  // copy would give a meaningless index and a link to nowhere.
  const auto index = static_cast<std::size_t>(&series - summary.areas.data());
  return "<li><a href=\"#" + Anchor(index) + "\">" + HtmlEscaped(AreaName(series)) +
         "</a>: " + TrendSpan(series) + ", " + std::to_string(series.total) + " posts</li>\n";
}

std::string Lists(const WeeklySummary& summary) {
  std::string html = "<section id=\"busiest\">\n<h2>Busiest areas</h2>\n<ol>\n";
  // Nothing is sorted here: the list is the head of summary.areas in the order the summary brings.
  for (std::size_t i = 0; i < summary.areas.size() && i < kListed; ++i)
    html += ListItem(summary, summary.areas[i]);
  html += "</ol>\n</section>\n<section id=\"fading\">\n<h2>Fading areas</h2>\n";
  // Falling areas steepest first, then those gone quiet.
  std::vector<const AreaSeries*> fading;
  for (const AreaSeries& series : summary.areas) {
    if (series.trend == Trend::kFalling || series.trend == Trend::kDormant)
      fading.push_back(&series);
  }
  // The first test puts falling areas ahead of dormant ones. Within each group the lowest slope
  // leads, so -3 comes before -1, and equal slopes keep the summary's order.
  std::stable_sort(fading.begin(), fading.end(), [](const AreaSeries* a, const AreaSeries* b) {
    if ((a->trend == Trend::kFalling) != (b->trend == Trend::kFalling))
      return a->trend == Trend::kFalling;
    return a->slope < b->slope;
  });
  if (fading.empty())
    html += "<p>None.</p>\n";
  else
    html += "<ol>\n";
  // An empty list writes nothing here, and its ol tag is neither opened nor closed.
  for (std::size_t i = 0; i < fading.size() && i < kListed; ++i)
    html += ListItem(summary, *fading[i]);
  if (!fading.empty())
    html += "</ol>\n";
  return html + "</section>\n";
}

}  // namespace

std::string HistoryPage(const WeeklySummary& summary) {
  // Holds raw text. It is escaped where it enters the page, once in the title and once in the
  // heading, so escaping it here would do it twice.
  std::string scope = summary.host;
  if (summary.network) {
    scope += ", network " + std::to_string(*summary.network);
    if (!summary.network_name.empty())
      scope += " (" + summary.network_name + ")";
  }
  const std::string span = std::to_string(summary.week_starts.size()) + " weeks from " +
                           IsoDayText(summary.week_starts.front()) + " to " +
                           IsoDayText(summary.last_day);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Run "
      "history: " +
      HtmlEscaped(scope) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n";
  html += "<h1>Run history</h1>\n<p class=\"meta\">" + HtmlEscaped(scope) + "</p>\n";
  html += "<p class=\"meta\">Posts per week, " + span + "</p>\n";
  html += "<section id=\"all\">\n<h2>All areas</h2>\n" + Chart(summary.all, summary, "All areas") +
          Figures(summary.all) + "<p class=\"figures\">" + std::to_string(summary.areas.size()) +
          " areas</p>\n</section>\n";
  html += Lists(summary);
  html += "<section id=\"areas\">\n<h2>Every area</h2>\n";
  // The index gives each article its id and must run over the same vector, in the same order, as
  // the links above.
  for (std::size_t i = 0; i < summary.areas.size(); ++i) {
    const AreaSeries& series = summary.areas[i];
    html += "<article id=\"" + Anchor(i) + "\" class=\"area\">\n<h3>" +
            HtmlEscaped(AreaName(series)) + "</h3>\n" + Chart(series, summary, AreaName(series)) +
            Figures(series) + "</article>\n";
  }
  return html + "</section>\n</main>\n</body>\n</html>\n";
}

}  // namespace pexor
