// One 131-byte record of "database.cfg", the host's list of message areas.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pexor {

inline constexpr std::size_t kAreaRecordSize = 131;
inline constexpr std::size_t kAreaFileNameWidth = 8;
inline constexpr std::size_t kAreaTitleWidth = 32;

// The two text fields the program uses; the host's other bytes travel unchanged.
struct AreaRecord {
  std::string AreaFileName;                       // bytes 0-7
  std::array<char, 32> host_data_before_title{};  // bytes 8-39
  std::string AreaTitle;                          // bytes 40-71
  std::array<char, 59> host_data_after_title{};   // bytes 72-130
};

// Text fields come back at full width; a short record reads as zero past its end.
AreaRecord DecodeAreaRecord(std::string_view record);
std::array<char, kAreaRecordSize> EncodeAreaRecord(const AreaRecord& area);

}  // namespace pexor
