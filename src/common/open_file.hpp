// Opening a file by the names of its mode and access, traced into the run-marker log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/channels.hpp"

namespace pexor {

inline constexpr std::string_view kModeInput = "INPUT";
inline constexpr std::string_view kModeOutput = "OUTPUT";
inline constexpr std::string_view kModeAppend = "APPEND";
inline constexpr std::string_view kModeBinary = "BINARY";
inline constexpr std::string_view kModeRandom = "RANDOM";
inline constexpr std::string_view kAccessRead = "READ";
inline constexpr std::string_view kAccessWrite = "WRITE";

// Name, mode, access, channel and record length joined by ","; the line end is added
// when it is written.
std::string OpenTraceLine(std::string_view name, std::string_view mode, std::string_view access,
                          std::int16_t channel, std::int32_t record_length);

// Writes the trace line to channel 9 (when the log is open), then opens the file as the
// mode and access texts, compared exactly, ask. An unknown mode opens nothing.
void OpenFile(Channels& channels, std::string_view name, std::string_view mode,
              std::string_view access, std::int16_t channel, std::int32_t record_length);

}  // namespace pexor
