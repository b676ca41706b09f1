// One 1,048-byte record of the host's user file "USERFILE.DAT"; user n is record n.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pexor {

inline constexpr std::size_t kUserRecordSize = 1048;
inline constexpr std::size_t kUserNameWidth = 40;

struct UserRecord {
  std::array<char, 40> host_data_before_name{};  // bytes 0-39
  std::string UserName;                          // bytes 40-79
  std::array<char, 968> host_data_after_name{};  // bytes 80-1047
};

// UserName comes back at full width; a short record reads as zero past its end.
UserRecord DecodeUserRecord(std::string_view record);
std::array<char, kUserRecordSize> EncodeUserRecord(const UserRecord& user);

}  // namespace pexor
