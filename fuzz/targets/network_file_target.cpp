// A network's "net.N" file: the "netdir=" value start-up keeps and the system id of
// the network table.
#include <string>

#include "host/network_config.hpp"
#include "host/network_table.hpp"
#include "host/record_fields.hpp"
#include "host/system_paths.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"

namespace pexor::fuzz {

void FuzzNetworkFile(std::string_view input) {
  FuzzHost host;
  host.Put("DATA/net.2", input);
  host.LoadConfiguration();
  host.LoadNetworks();
  const Run& run = host.run();
  Require(run.system_paths.SlotText(kNetDirSlot).size() == kSlotWidth, "NetDir is not 40 long");
  const std::string& id = run.network_table.Entry(2).SystemId;
  Require(id.size() == kSystemIdWidth, "SystemId is not 80 characters");
  // A first line without "=" is the whole SystemId, cut or blank-filled.
  const std::string_view first_line = input.substr(0, input.find_first_of("\r\n"));
  if (first_line.find('=') == std::string_view::npos &&
      first_line.find('\0') == std::string_view::npos) {
    Require(id == FixedText(first_line, kSystemIdWidth), "first line is not the SystemId");
  }
}

}  // namespace pexor::fuzz
