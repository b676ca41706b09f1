/*
 * Picks single values out of the raw command line by text search and leading-number conversion,
 * without splitting it into separate options.
 */
#include "host/command_options.hpp"

#include "common/text.hpp"

namespace pexor {

bool HasOption(std::string_view command_line, std::string_view option) {
  return FindNoCase(command_line, option) > 0;
}

std::int16_t NetworkIdOf(std::string_view command_line) {
  return RoundToInt16(LeadingNumber(TextAfter(command_line, kNetworkIdKey)));
}

std::int32_t NodeNumberOf(std::string_view command_line) {
  const std::int32_t node = RoundToInt32(LeadingNumber(TextBefore(command_line, " ")));
  // 256 is kept and 257 becomes 0; only the upper end is limited here.
  return node > 256 ? 0 : node;
}

std::string RunMarkerNameOf(std::string_view short_name, std::int32_t node_number) {
  return std::string(short_name) + LongToText(node_number) + ".LOG";
}

}  // namespace pexor
