// The table of the networks the host takes part in, built from "networks.lst" and the
// per-network files of the data directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexor {

inline constexpr std::string_view kBuiltInNetworkName = "Ombraweave";
inline constexpr std::size_t kSystemIdWidth = 80;
inline constexpr std::size_t kNameFieldWidth = 12;

struct NetworkEntry {
  std::string NetworkName;
  std::int16_t NetworkCode = 0;
  std::string SystemId = std::string(kSystemIdWidth, '\0');
  std::string NameField = std::string(kNameFieldWidth, '\0');
};

// One line of "networks.lst" with its two commas; lines with fewer give nothing.
struct NetworkLine {
  std::int16_t number = 0;
  std::int16_t code = 0;
  std::string name;
};
std::optional<NetworkLine> ParseNetworkLine(std::string_view line);

class NetworkTable {
 public:
  // Entries 0..highest, all empty but the built-in network 1.
  explicit NetworkTable(std::int16_t highest = 1);

  std::int16_t HighestNetwork() const { return highest_; }

  // A line of the second pass: fills its entry unless it names network 1 or a number
  // the table has no entry for.
  void Fill(const NetworkLine& line);
  void SetSystemId(std::int16_t number, std::string_view text);

  // The entry of a network number, or an empty entry (no name, blank SystemId) for a
  // number outside 0..HighestNetwork.
  const NetworkEntry& Entry(std::int32_t number) const;

 private:
  std::int16_t highest_;
  std::vector<NetworkEntry> entries_;
  NetworkEntry outside_;
};

// HighestNetwork from the first pass: the largest number among the lines, 1 when that
// is below 1 or there is no line.
std::int16_t HighestNetworkOf(const std::vector<NetworkLine>& lines);

// The name a network shows in a title: NameField without trailing blanks; a field of
// zero bytes (never filled) counts as empty.
std::string NetworkTitleName(const NetworkEntry& entry);

}  // namespace pexor
