/*
 * Turns mode and access texts into channel settings and opens the file with them. The trace line
 * is written before the mode is examined, so a request with an unknown mode is traced although
 * nothing is opened, and so is an open that then fails.
 */
#include "common/open_file.hpp"

#include <optional>

#include "common/text.hpp"

namespace pexor {

namespace {

std::optional<ChannelMode> ModeNamed(std::string_view mode) {
  if (mode == kModeInput)
    return ChannelMode::kInput;
  if (mode == kModeOutput)
    return ChannelMode::kOutput;
  if (mode == kModeAppend)
    return ChannelMode::kAppend;
  if (mode == kModeBinary)
    return ChannelMode::kBinary;
  if (mode == kModeRandom)
    return ChannelMode::kRandom;
  return std::nullopt;
}

ChannelAccess AccessNamed(std::string_view access) {
  if (access == kAccessRead)
    return ChannelAccess::kRead;
  if (access == kAccessWrite)
    return ChannelAccess::kWrite;
  // Any other text, an empty one included, becomes kAny instead of stopping the open as an unknown
  // mode does.
  return ChannelAccess::kAny;
}

}  // namespace

// A.TXT for INPUT with READ on channel 1 and length 0 gives "A.TXT,INPUT,READ,1,0"; an empty
// access leaves two commas side by side.
std::string OpenTraceLine(std::string_view name, std::string_view mode, std::string_view access,
                          std::int16_t channel, std::int32_t record_length) {
  const std::string channel_text = IntToText(channel);
  const std::string length_text = LongToText(record_length);
  std::string line;
  // The 4 is for the commas between the five fields.
  line.reserve(name.size() + mode.size() + access.size() + channel_text.size() +
               length_text.size() + 4);
  line.append(name).append(",").append(mode).append(",").append(access).append(",");
  line.append(channel_text).append(",").append(length_text);
  return line;
}

void OpenFile(Channels& channels, std::string_view name, std::string_view mode,
              std::string_view access, std::int16_t channel, std::int32_t record_length) {
  if (channels.IsOpen(kTraceLogChannel)) {
    channels.WriteLine(kTraceLogChannel, OpenTraceLine(name, mode, access, channel, record_length));
  }
  const std::optional<ChannelMode> opened_as = ModeNamed(mode);
  if (!opened_as)
    return;
  channels.Open(channel, name, *opened_as, AccessNamed(access), record_length);
}

}  // namespace pexor
