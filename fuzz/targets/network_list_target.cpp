// "networks.lst" through both passes of the network table and the network files.
#include <string>
#include <vector>

#include "host/network_config.hpp"
#include "host/network_table.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"

namespace pexor::fuzz {

namespace {

// A table this high makes the run test a network file per number; beyond it only the
// table itself is built, so the fuzzer keeps its pace.
constexpr std::int16_t kHighestLoaded = 1024;

// The lines as an "INPUT" read gives them: ended by CR, LF or CR LF, NUL bytes dropped.
std::vector<NetworkLine> ParsedLines(std::string_view input) {
  std::vector<NetworkLine> parsed;
  while (!input.empty()) {
    const std::size_t end = input.find_first_of("\r\n");
    std::string line;
    for (char c : input.substr(0, end)) {
      if (c != '\0')
        line += c;
    }
    if (auto fields = ParseNetworkLine(line))
      parsed.push_back(std::move(*fields));
    if (end == std::string_view::npos)
      break;
    input.remove_prefix(end + (input.compare(end, 2, "\r\n") == 0 ? 2 : 1));
  }
  return parsed;
}

void CheckTable(const NetworkTable& table) {
  const std::int16_t highest = table.HighestNetwork();
  Require(highest >= 1, "HighestNetwork below 1");
  Require(table.Entry(1).NetworkName == kBuiltInNetworkName && table.Entry(1).NetworkCode == 1,
          "the built-in network changed");
  for (std::int32_t n = -1; n <= highest + 1; ++n) {
    const NetworkEntry& entry = table.Entry(n);
    Require(entry.NameField.size() == kNameFieldWidth, "NameField is not 12 characters");
    Require(entry.SystemId.size() == kSystemIdWidth, "SystemId is not 80 characters");
  }
}

}  // namespace

void FuzzNetworkList(std::string_view input) {
  const std::vector<NetworkLine> lines = ParsedLines(input);
  const std::int16_t highest = HighestNetworkOf(lines);
  if (highest > kHighestLoaded) {
    NetworkTable table(highest);
    for (const NetworkLine& line : lines)
      table.Fill(line);
    CheckTable(table);
    return;
  }
  FuzzHost host;
  host.Put("DATA/networks.lst", input);
  host.LoadConfiguration();
  host.LoadNetworks();
  const NetworkTable& table = host.run().network_table;
  Require(table.HighestNetwork() == highest, "HighestNetwork is not the largest number read");
  CheckTable(table);
  for (std::int32_t n = 1; n <= highest; ++n) {
    Require(table.Entry(n).SystemId.find('\0') == std::string::npos,
            "SystemId of a network never set");
  }
}

}  // namespace pexor::fuzz
