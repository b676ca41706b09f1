// The viewer's text view: per area its weekly numbers, a sparkline, the trend and the
// total.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "history/weekly_summary.hpp"

namespace pexor {

enum class Glyphs { kUnicode, kAscii };

// One character per week: blank for none, else eight steps up to the largest week.
std::string Sparkline(std::span<const std::int64_t> weeks, Glyphs glyphs);

// Control characters of a stored text become "?": a title never drives the terminal.
std::string PrintableText(const std::string& text);

std::string TerminalView(const WeeklySummary& summary, Glyphs glyphs);

}  // namespace pexor
