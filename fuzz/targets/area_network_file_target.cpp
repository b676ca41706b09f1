// An area's ".NET" file as echo-tag mode reads it, for several network numbers.
#include <string>

#include "host/area_list.hpp"
#include "host/area_record.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"

namespace pexor::fuzz {

void FuzzAreaNetworkFile(std::string_view input) {
  FuzzHost host;
  host.Put("MSGS/CHAT1.NET", input);
  host.LoadConfiguration();
  Run& run = host.run();
  run.echo_tag_mode = true;
  for (std::int16_t network : {0, 1, 2, 3, -1, 32767}) {
    run.network_id = network;
    AreaRecord area;
    area.AreaFileName = "CHAT1   ";
    area.AreaTitle = std::string(kAreaTitleWidth, '#');
    const bool reported = SelectAreaForReport(run, area);
    if (reported) {
      Require(area.AreaTitle.size() == kAreaTitleWidth, "echo tag title is not 32 characters");
    } else {
      Require(area.AreaTitle == std::string(kAreaTitleWidth, '#'),
              "an area left out had its title changed");
    }
    Require(!run.channels.IsOpen(kAreaNetworkFileChannel), "the network file stayed open");
  }
  // An empty file counts as missing and is removed by the existence test.
  Require(!input.empty() || !host.Get("MSGS/CHAT1.NET").has_value(), "empty .NET file stayed");
}

}  // namespace pexor::fuzz
