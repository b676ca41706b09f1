// The command line: the argument list joined into CommandLine, the network number, the
// node number and the run-marker log it names, the options; then the marker itself.
#include <string>
#include <vector>

#include "common/text.hpp"
#include "host/command_options.hpp"
#include "host/program_identity.hpp"
#include "host/run_marker.hpp"
#include "platform/errors.hpp"
#include "report/finish_report.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"
#include "targets/input_parts.hpp"

namespace pexor::fuzz {

namespace {

bool IsMarkerName(std::string_view name) {
  // The short name, an optional "-", digits, ".LOG": nothing that names another place.
  if (name.substr(0, kProgramShortName.size()) != kProgramShortName)
    return false;
  name.remove_prefix(kProgramShortName.size());
  if (!name.empty() && name.front() == '-')
    name.remove_prefix(1);
  if (name.size() < 5 || name.substr(name.size() - 4) != ".LOG")
    return false;
  name.remove_suffix(4);
  if (name.size() > 1 && name.front() == '0')
    return false;
  for (char c : name) {
    if (c < '0' || c > '9')
      return false;
  }
  return true;
}

}  // namespace

void FuzzCommandLine(std::string_view input) {
  // Arguments are C strings: the input cut at its NUL bytes gives argv[1..].
  std::vector<std::string> arguments = {"pexor"};
  for (std::string_view piece : SplitAtNul(input))
    arguments.emplace_back(piece);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  argv.push_back(nullptr);

  const std::string line = CommandLine(static_cast<int>(arguments.size()), argv.data());
  Require(line.empty() || line.front() != ' ', "CommandLine keeps a leading blank");
  for (char c : line) {
    Require(c != '\r' && c != '\0', "CommandLine holds a CR or NUL");
    Require(c < 'a' || c > 'z', "CommandLine holds a lower-case letter");
  }

  (void)NetworkIdOf(line);
  const std::int32_t node = NodeNumberOf(line);
  Require(node <= 256, "node number above 256");
  const std::string marker = RunMarkerNameOf(kProgramShortName, node);
  Require(IsMarkerName(marker), "run-marker name is not PEXOR<number>.LOG: " + marker);
  (void)HasOption(line, kEchoTagOption);
  const ReportOrder order = ReportOrderOf(line);
  Require(order.SortKeyColumn == 1 || order.SortKeyColumn == 51 || order.SortKeyColumn == 60 ||
              order.SortKeyColumn == 71,
          "unknown sort key column");

  // The marker is created and removed in the main directory, whatever the line says.
  FuzzHost host;
  host.run().command_line = line;
  RunMarker(host.run(), kMarkerOpen);
  Require(host.run().run_marker_name == marker, "the marker opened another name");
  Require(host.Get(marker).has_value(), "the marker is not in the main directory");
  RunMarker(host.run(), kMarkerClose);
  Require(!host.Get(marker).has_value(), "the marker stayed after its close");
}

}  // namespace pexor::fuzz
