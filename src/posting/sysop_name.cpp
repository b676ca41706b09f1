/*
 * Reads record 1 of the user file through a briefly held channel and returns its trimmed name.
 */
#include "posting/sysop_name.hpp"

#include <array>
#include <cstdint>

#include "common/open_file.hpp"
#include "host/system_config.hpp"
#include "host/user_record.hpp"

namespace pexor {

std::string SysopName(Run& run) {
  const std::string user_file =
      SlotPath(run.system_paths, kDataDirSlot) + std::string(kUserFileLeaf);
  const std::int16_t channel = run.channels.LowestFree();
  OpenFile(run.channels, user_file, kModeRandom, kAccessRead, channel,
           static_cast<std::int32_t>(kUserRecordSize));
  std::string name(kDefaultSysopName);
  try {
    // Integer division counts whole records, so an empty file or a partial first record keeps the
    // default name.
    if (run.channels.Length(channel) / static_cast<std::int64_t>(kUserRecordSize) >= 1) {
      std::array<char, kUserRecordSize> record{};
      run.channels.ReadRecord(channel, 1, record.data());
      name = DecodeUserRecord(std::string_view(record.data(), record.size())).UserName;
      // For an all-blank name npos + 1 wraps to 0, so the result is empty, not the default.
      name.erase(name.find_last_not_of(' ') + 1);
    }
  } catch (...) {
    run.channels.Discard(channel);
    throw;
  }
  run.channels.Close(channel);
  return name;
}

}  // namespace pexor
