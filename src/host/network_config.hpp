// The network configuration of the data directory: the current network's directory
// setting and the table of all networks.
#pragma once

#include <string>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kNetworkListFile = "networks.lst";
inline constexpr std::string_view kNetworkHeading = "Loading Network Configuration";

// The settings file of network n in the data directory: "net." and the number.
std::string NetworkFile(const Run& run, std::int16_t network);

// Replaces NetDir by the "netdir=" value of the current network's file.
void ReadNetDir(Run& run);

// Builds the network table from two passes over "networks.lst" and the first line
// of every network's file.
void LoadNetworkTable(Run& run);

}  // namespace pexor
