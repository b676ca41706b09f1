/*
 * Loads the two configuration records by reading record 1 of a file opened in random mode,
 * decoding it and storing the result in run. Both loads use the same channel, which is closed
 * again before decoding starts.
 */
#include "host/system_config.hpp"

#include <array>

#include "common/dir_path.hpp"
#include "common/open_file.hpp"

namespace pexor {

namespace {

constexpr std::int16_t kConfigChannel = 1;

template <std::size_t Size>
std::array<char, Size> ReadFirstRecord(Run& run, std::string_view name) {
  std::array<char, Size> record{};
  // Size is the record length of the channel as well as the size of the buffer, so the two cannot
  // drift apart.
  OpenFile(run.channels, name, kModeRandom, kAccessRead, kConfigChannel,
           static_cast<std::int32_t>(Size));
  run.channels.ReadRecord(kConfigChannel, 1, record.data());
  run.channels.Close(kConfigChannel);
  return record;
}

}  // namespace

void ReadMainConfig(Run& run) {
  const auto record = ReadFirstRecord<kMainConfigSize>(run, kMainConfigFile);
  run.main_config = DecodeMainConfig(std::string_view(record.data(), record.size()));
}

void ReadSystemPaths(Run& run) {
  const auto record = ReadFirstRecord<kSystemPathsSize>(run, kSystemPathsFile);
  run.system_paths = SystemPaths::Decode(std::string_view(record.data(), record.size()));
  // Set only once the paths are in place, because RunMarker takes this flag as leave to change to
  // the report directory.
  run.system_paths_loaded = true;
}

std::string SlotPath(const SystemPaths& paths, int slot) {
  return DirPath(paths.SlotText(slot));
}

}  // namespace pexor
