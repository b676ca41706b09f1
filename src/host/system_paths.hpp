// The host's two configuration records: the directory table "syspaths.cfg" and the
// main settings "main.cfg". Both are held exactly as read.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pexor {

inline constexpr std::size_t kSystemPathsSize = 360;
inline constexpr std::size_t kMainConfigSize = 362;
inline constexpr std::size_t kSlotWidth = 40;
inline constexpr int kSlotCount = 9;

inline constexpr int kReportDirSlot = 1;
inline constexpr int kDataDirSlot = 3;
inline constexpr int kNetDirSlot = 4;
inline constexpr int kWorkDirSlot = 7;
inline constexpr int kMessageDirSlot = 8;

// Slot n (1 to 9) is the 40-byte text at (n - 1) x 40. A slot number outside 1..9
// throws std::out_of_range: slot numbers are the program's own constants.
class SystemPaths {
 public:
  // A record shorter than 360 bytes reads as zero past its end; extra bytes are not
  // part of the record.
  static SystemPaths Decode(std::string_view record);

  // The slot's 40 characters as they stand, blanks and zero bytes included.
  std::string SlotText(int slot) const;

  // The text cut to 40 characters or blank-filled to 40.
  void StoreSlot(int slot, std::string_view text);

  const std::array<char, kSystemPathsSize>& bytes() const { return bytes_; }

 private:
  std::array<char, kSystemPathsSize> bytes_{};
};

// Not interpreted; kept whole.
struct MainConfig {
  std::array<char, kMainConfigSize> bytes{};
};

MainConfig DecodeMainConfig(std::string_view record);

}  // namespace pexor
