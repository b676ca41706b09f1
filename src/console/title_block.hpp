// The title block: title and version with today's date, an underline with the time of
// day, and two empty lines, on a cleared screen and optionally into an open file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "platform/clock.hpp"

namespace pexor {

class Channels;

// "hh:mm:ss am" / "hh:mm:ss pm" on a 12-hour clock whose first morning hour is 00.
std::string ClockText(const LocalDateTime& now);

// The four lines of the block.
std::array<std::string, 4> TitleBlockLines(std::string_view title, std::string_view version,
                                           const LocalDateTime& now);

// Clears the screen and puts up the block; for a channel above 0 each line also goes to
// that channel. Ends in "Normal" with the cursor at row 5 and the whole screen current.
void ShowTitle(Console& console, Channels& channels, std::int16_t channel, std::string_view title,
               std::string_view version, const LocalDateTime& now);

}  // namespace pexor
