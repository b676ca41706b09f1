/*
 * Composes a four-line title block and shows it as one step on a cleared screen. Title and
 * underline are both fitted to 68 columns, which puts the date and the time below each other from
 * column 69. ShowTitle hands each line to EchoLine, which also serves the optional channel.
 */
#include "console/title_block.hpp"

#include "common/short_date.hpp"
#include "console/colour_scheme.hpp"
#include "console/echo_line.hpp"
#include "console/screen_regions.hpp"
#include "console/text_fit.hpp"

namespace pexor {
namespace {

constexpr std::string_view kMorning = " am";
constexpr std::string_view kAfternoon = " pm";
constexpr std::string_view kUnderline = "=";
constexpr std::int16_t kTitleWidth = 68;
constexpr int kNoon = 12;

std::int16_t Narrow(int value) {
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::string ClockText(const LocalDateTime& now) {
  // Only hours above 12 are reduced: 0 stays "00" with am, 12 stays "12" with pm, and 13 becomes
  // "01" with pm.
  const int hour = now.hour > kNoon ? now.hour - kNoon : now.hour;
  std::string text = ZeroPad(Narrow(hour), 2) + ":" + ZeroPad(Narrow(now.minute), 2) + ":" +
                     ZeroPad(Narrow(now.second), 2);
  text += now.hour < kNoon ? kMorning : kAfternoon;
  return text;
}

std::array<std::string, 4> TitleBlockLines(std::string_view title, std::string_view version,
                                           const LocalDateTime& now) {
  const std::string title_text = std::string(title) + " " + std::string(version);
  std::string underline;
  // A title text of 20 characters gets 20 signs; one of 90 gets 68, matching the cut that FitLeft
  // makes in the title.
  for (std::size_t i = 0; i < title_text.size() && i < static_cast<std::size_t>(kTitleWidth); ++i) {
    underline += kUnderline;
  }
  return {FitLeft(title_text, kTitleWidth) + ShortDateText(now),
          FitLeft(underline, kTitleWidth) + ClockText(now), std::string(), std::string()};
}

void ShowTitle(Console& console, Channels& channels, std::int16_t channel, std::string_view title,
               std::string_view version, const LocalDateTime& now) {
  console.Atomically([&] {
    // Clearing blanks only the current region, so the region is widened first. The scheme is
    // selected after the clear, which leaves the blanks in the caller's colours.
    ResetTextRegion(console);
    console.ClearTextRegion();
    const auto lines = TitleBlockLines(title, version, now);
    SelectScheme(console, kSchemeProgram);
    for (const auto& line : lines) {
      EchoLine(console, channels, line, channel);
    }
    SelectScheme(console, kSchemeNormal);
  });
}

}  // namespace pexor
