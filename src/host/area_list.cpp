/*
 * Reads fixed-size area records from the area list channel and decides which areas a run reports.
 * In echo tag mode an area needs a .NET file with a line for the run's network id, and that line
 * also supplies the title.
 */
#include "host/area_list.hpp"

#include <array>

#include "common/file_exists.hpp"
#include "common/open_file.hpp"
#include "common/text.hpp"
#include "console/text_fit.hpp"
#include "host/system_config.hpp"

namespace pexor {

std::int64_t AreaCount(Run& run) {
  // Integer division: an incomplete record at the end is not counted.
  return run.channels.Length(kAreaListChannel) / static_cast<std::int64_t>(kAreaRecordSize);
}

AreaRecord ReadAreaRecord(Run& run, std::int64_t record_number) {
  std::array<char, kAreaRecordSize> record{};
  run.channels.ReadRecord(kAreaListChannel, record_number, record.data());
  return DecodeAreaRecord(std::string_view(record.data(), record.size()));
}

std::string AreaBaseName(const AreaRecord& area) {
  // A NUL ends the name, so a zero-filled record names the same files as a blank one.
  std::string name = area.AreaFileName.substr(0, area.AreaFileName.find('\0'));
  // "ABC", two blanks and NULs give "ABC"; a name of blanks alone finds no last character and
  // becomes empty.
  const std::size_t end = name.find_last_not_of(' ');
  name.resize(end == std::string::npos ? 0 : end + 1);
  return name;
}

std::string AreaNetworkFile(const Run& run, const AreaRecord& area) {
  return SlotPath(run.system_paths, kMessageDirSlot) + "\\" + AreaBaseName(area) + ".NET";
}

bool SelectAreaForReport(Run& run, AreaRecord& area) {
  if (!run.echo_tag_mode)
    return true;
  const std::string name = AreaNetworkFile(run, area);
  if (FileExists(run.channels, name) != kYes)
    return false;
  OpenFile(run.channels, name, kModeInput, kAccessRead, kAreaNetworkFileChannel, 0);
  bool reported = false;
  std::string line;
  // Reading goes on after a match, so with several matching lines the last one sets the title;
  // without a match the area stays unchanged.
  while (run.channels.ReadLine(kAreaNetworkFileChannel, line)) {
    if (LeadingNumber(TextBefore(line, "=")) == static_cast<double>(run.network_id)) {
      reported = true;
      area.AreaTitle = FitLeft(TextBetween(line, "=", " "), kAreaTitleWidth);
    }
  }
  // Closed on a match or not, so that the next area can be opened on the same channel.
  run.channels.Close(kAreaNetworkFileChannel);
  return reported;
}

}  // namespace pexor
