// The host's message area list "database.cfg" and the choice of the areas to report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/area_record.hpp"
#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kAreaListFile = "database.cfg";
inline constexpr std::int16_t kAreaListChannel = 1;
inline constexpr std::int16_t kAreaNetworkFileChannel = 5;

// Whole records of the open area list; a trailing partial record is not one.
std::int64_t AreaCount(Run& run);

// Record n (from 1) of the open area list.
AreaRecord ReadAreaRecord(Run& run, std::int64_t record_number);

// The area's file name without trailing blanks.
std::string AreaBaseName(const AreaRecord& area);

// The area's network file: MessageDir, "\", the area's file name and ".NET".
std::string AreaNetworkFile(const Run& run, const AreaRecord& area);

// Whether the area is reported. In echo-tag mode only areas that the current network
// carries are, under the echo tag of the last line naming the network.
bool SelectAreaForReport(Run& run, AreaRecord& area);

}  // namespace pexor
