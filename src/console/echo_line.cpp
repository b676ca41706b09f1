/*
 * Puts a line on the console first, then repeats it to a channel numbered 1 or higher.
 */
#include "console/echo_line.hpp"

#include "common/channels.hpp"

namespace pexor {

void EchoLine(Console& console, Channels& channels, std::string_view text, std::int16_t channel) {
  console.WriteLine(text);
  if (channel > 0) {
    channels.WriteLine(channel, text);
  }
}

}  // namespace pexor
