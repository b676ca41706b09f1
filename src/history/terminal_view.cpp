/*
 * Lays out a WeeklySummary as text: a heading with the window, two lines per area, the same two
 * lines for the sum, and a closing count. TerminalView first measures the labels and numbers, then
 * hands the same widths to AreaLines for each block so that they share their columns. Stored names
 * and titles pass through PrintableText before they are measured or appended.
 */
#include "history/terminal_view.hpp"

#include <algorithm>

#include "history/iso_day.hpp"

namespace pexor {

namespace {

constexpr const char* kUnicodeSteps[] = {"\u2581", "\u2582", "\u2583", "\u2584",
                                         "\u2585", "\u2586", "\u2587", "\u2588"};
constexpr const char* kAsciiSteps[] = {".", ":", "-", "=", "+", "*", "#", "@"};
// Has to match the length of both glyph tables, since it scales the index into them.
constexpr std::int64_t kSteps = 8;
constexpr std::size_t kTrendWidth = 8;  // "dormant" and a blank

// Aligns to the right; a text already wider than the column is kept whole.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width)
    text.insert(0, width - text.size(), ' ');
  return text;
}

std::string AreaLines(const AreaSeries& series, const std::string& label, std::size_t label_width,
                      std::size_t number_width, Glyphs glyphs) {
  std::string lines = label;
  // The smaller of the two lengths is subtracted, so the unsigned result cannot wrap: a 5-byte
  // label in a column of 9 gets 9 + 2 - 5 = 6 blanks.
  lines.append(label_width + 2 - std::min(label_width, label.size()), ' ');
  lines += Sparkline(series.weeks, glyphs);
  lines += "  ";
  const std::string_view trend = TrendName(series.trend);
  lines += trend;
  // The longest trend name has 7 letters, so at least one blank follows; a name longer than
  // kTrendWidth would wrap this difference to a huge count.
  lines.append(kTrendWidth - trend.size(), ' ');
  lines += Padded(std::to_string(series.total), number_width);
  if (!series.title.empty())
    lines += "  " + PrintableText(series.title);
  lines += "\n";
  // The same indent as above puts the weekly numbers under the sparkline.
  lines.append(label_width + 2, ' ');
  for (std::size_t w = 0; w < series.weeks.size(); ++w) {
    if (w > 0)
      lines += ' ';
    lines += Padded(std::to_string(series.weeks[w]), number_width);
  }
  lines += "\n";
  return lines;
}

}  // namespace

std::string Sparkline(std::span<const std::int64_t> weeks, Glyphs glyphs) {
  const std::int64_t most = weeks.empty() ? 0 : *std::max_element(weeks.begin(), weeks.end());
  std::string line;
  // With a largest week of 40, 12 posts give (96 + 39) / 40 = 3, the third glyph, and a single
  // post gives 47 / 40 = 1, the first. A positive count implies a positive maximum, so the
  // division never meets zero.
  for (std::int64_t posts : weeks) {
    if (posts <= 0) {
      line += ' ';
      continue;
    }
    // Steps 1..8 by the share of the largest week, rounded up: any post shows.
    const auto step = static_cast<std::size_t>(
        std::clamp<std::int64_t>((posts * kSteps + most - 1) / most, 1, kSteps) - 1);
    line += glyphs == Glyphs::kUnicode ? kUnicodeSteps[step] : kAsciiSteps[step];
  }
  return line;
}

std::string PrintableText(const std::string& text) {
  std::string printable = text;
  // Only single-byte controls are replaced here; bytes from 0x80 up stay, or UTF-8 letters would
  // be broken.
  for (char& c : printable) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      c = '?';
  }
  // C1 controls, U+0080..U+009F, are C2 80..C2 9F in UTF-8.
  for (std::size_t i = 0; i + 1 < printable.size(); ++i) {
    const auto lead = static_cast<unsigned char>(printable[i]);
    const auto next = static_cast<unsigned char>(printable[i + 1]);
    if (lead == 0xc2 && next >= 0x80 && next <= 0x9f)
      printable.replace(i, 2, "?");
  }
  return printable;
}

std::string TerminalView(const WeeklySummary& summary, Glyphs glyphs) {
  std::string view = "Run history of " + PrintableText(summary.host);
  if (summary.network) {
    view += ", network " + std::to_string(*summary.network);
    if (!summary.network_name.empty())
      view += " (" + PrintableText(summary.network_name) + ")";
  }
  // front() needs a summary with at least one week.
  view += "\nPosts per week, " + std::to_string(summary.week_starts.size()) + " weeks from " +
          IsoDayText(summary.week_starts.front()) + " to " + IsoDayText(summary.last_day) +
          ", oldest first\n\n";

  const std::string all_label = "All areas";
  std::size_t label_width = all_label.size();
  // Only the sum's numbers are measured: as long as counts are not negative, no single area's
  // number can be wider.
  std::size_t number_width = std::to_string(summary.all.total).size();
  for (const AreaSeries& series : summary.areas)
    label_width = std::max(label_width, PrintableText(series.file).size());
  for (std::int64_t posts : summary.all.weeks)
    number_width = std::max(number_width, std::to_string(posts).size());

  for (const AreaSeries& series : summary.areas)
    view += AreaLines(series, PrintableText(series.file), label_width, number_width, glyphs);
  if (summary.areas.empty())
    view += "No area recorded.\n";
  view += "\n";
  view += AreaLines(summary.all, all_label, label_width, number_width, glyphs);
  view += std::to_string(summary.areas.size()) +
          (summary.areas.size() == 1 ? " area, " : " areas, ") + std::to_string(summary.all.total) +
          " posts\n";
  return view;
}

}  // namespace pexor
