// "networks.lst" through both passes of the network table and the network files.
#include <string>

#include "host/network_config.hpp"
#include "host/network_table.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"

namespace pexor::fuzz {

void FuzzNetworkList(std::string_view input) {
  FuzzHost host;
  host.Put("DATA/networks.lst", input);
  host.LoadConfiguration();
  host.LoadNetworks();
  const NetworkTable& table = host.run().network_table;
  const std::int16_t highest = table.HighestNetwork();
  Require(highest >= 1, "HighestNetwork below 1");
  Require(table.Entry(1).NetworkName == kBuiltInNetworkName && table.Entry(1).NetworkCode == 1,
          "the built-in network changed");
  for (std::int32_t n = -1; n <= highest + 1; ++n) {
    const NetworkEntry& entry = table.Entry(n);
    Require(entry.NameField.size() == kNameFieldWidth, "NameField is not 12 characters");
    Require(entry.SystemId.size() == kSystemIdWidth, "SystemId is not 80 characters");
    if (n >= 1 && n <= highest) {
      Require(entry.SystemId.find('\0') == std::string::npos, "SystemId of a network never set");
    }
  }
}

}  // namespace pexor::fuzz
