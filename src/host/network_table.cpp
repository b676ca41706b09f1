/*
 * Parses the lines of the network list and holds the table built from them. The table gets its
 * size once, from the highest number found, and is then indexed directly by network number.
 * Numbers out of range are ignored on writing and answered with one blank entry on reading, so
 * callers need no range check of their own.
 */
#include "host/network_table.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "host/record_fields.hpp"

namespace pexor {

std::optional<NetworkLine> ParseNetworkLine(std::string_view line) {
  if (FindNoCase(line, ",") == 0)
    return std::nullopt;
  const std::string rest = TextAfter(line, ",");
  if (FindNoCase(rest, ",") == 0)
    return std::nullopt;
  NetworkLine parsed;
  parsed.number = RoundToInt16(LeadingNumber(TextBefore(line, ",")));
  parsed.code = RoundToInt16(LeadingNumber(TextBefore(rest, ",")));
  // Everything behind the second comma is the name, further commas included: "5,12,A,B" gives
  // number 5, code 12 and name "A,B".
  parsed.name = TextAfter(rest, ",");
  return parsed;
}

std::int16_t HighestNetworkOf(const std::vector<NetworkLine>& lines) {
  std::int16_t highest = 0;
  for (const NetworkLine& line : lines)
    highest = std::max(highest, line.number);
  return highest < 1 ? std::int16_t{1} : highest;
}

// highest_ has to stay declared before entries_, because its clamped value sizes the vector; the
// clamp to 1 guarantees that entries_[1] exists.
NetworkTable::NetworkTable(std::int16_t highest)
    : highest_(std::max<std::int16_t>(highest, 1)),
      entries_(static_cast<std::size_t>(highest_) + 1) {
  NetworkEntry& builtin = entries_[1];
  builtin.NetworkName = std::string(kBuiltInNetworkName);
  builtin.NetworkCode = 1;
  builtin.NameField = FixedText(kBuiltInNetworkName, kNameFieldWidth);
  outside_.SystemId = std::string(kSystemIdWidth, ' ');
  outside_.NameField = std::string(kNameFieldWidth, ' ');
}

void NetworkTable::Fill(const NetworkLine& line) {
  // Entry 1 belongs to the built-in network, so a list line cannot rename it, while 0 is accepted.
  // When a number occurs twice, the later line wins.
  if (line.number == 1 || line.number < 0 || line.number > highest_)
    return;
  NetworkEntry& entry = entries_[static_cast<std::size_t>(line.number)];
  entry.NetworkName = line.name;
  entry.NetworkCode = line.code;
  entry.NameField = FixedText(line.name, kNameFieldWidth);
}

void NetworkTable::SetSystemId(std::int16_t number, std::string_view text) {
  if (number < 0 || number > highest_)
    return;
  entries_[static_cast<std::size_t>(number)].SystemId = FixedText(text, kSystemIdWidth);
}

const NetworkEntry& NetworkTable::Entry(std::int32_t number) const {
  if (number < 0 || number > highest_)
    return outside_;
  return entries_[static_cast<std::size_t>(number)];
}

std::string NetworkTitleName(const NetworkEntry& entry) {
  std::string name = entry.NameField;
  if (name.find_first_not_of('\0') == std::string::npos)
    return {};
  const std::size_t end = name.find_last_not_of(' ');
  // A field of blanks alone has no last other character, so npos becomes length 0.
  name.resize(end == std::string::npos ? 0 : end + 1);
  return name;
}

}  // namespace pexor
