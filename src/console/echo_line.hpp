// A line on the console and, for a channel above 0, into that channel's file.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.hpp"

namespace pexor {

class Channels;

// Channel 0 (or below) is the console alone.
void EchoLine(Console& console, Channels& channels, std::string_view text, std::int16_t channel);

}  // namespace pexor
