// Values the run takes from its command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pexor {

inline constexpr std::string_view kNetworkIdKey = "NETWORKID=";
inline constexpr std::string_view kEchoTagOption = "/ECHOTAG";

// An option is present when it occurs anywhere, in any case.
bool HasOption(std::string_view command_line, std::string_view option);

// The number right behind the first "NETWORKID=", rounded half to even, saturated.
std::int16_t NetworkIdOf(std::string_view command_line);

// The first word as a number; above 256 it is 0.
std::int32_t NodeNumberOf(std::string_view command_line);

// Short name, node number and ".LOG": the run-marker log of this node.
std::string RunMarkerNameOf(std::string_view short_name, std::int32_t node_number);

}  // namespace pexor
