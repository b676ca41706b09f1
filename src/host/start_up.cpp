/*
 * Runs the start-up steps in the order they depend on each other: the network id from the command
 * line, then the main configuration and system paths, then the network data, which needs both the
 * id and the data directory.
 */
#include "host/start_up.hpp"

#include <string>

#include "common/file_exists.hpp"
#include "common/text.hpp"
#include "host/command_options.hpp"
#include "host/network_config.hpp"
#include "host/system_config.hpp"
#include "platform/errors.hpp"

namespace pexor {

void StartUp(Run& run, const StartUpFinalStep& final_step) {
  if (!HasOption(run.command_line, kNetworkIdKey)) {
    throw FatalError(std::string(kNoNetworkIdMessage), true);
  }
  run.network_id = NetworkIdOf(run.command_line);
  if (FileExists(run.channels, kSystemPathsFile) != kYes) {
    throw FatalError(std::string(kNotMainDirectoryMessage), true);
  }
  ReadMainConfig(run);
  ReadSystemPaths(run);
  // The report directory names the start directory: from here on its drive is known.
  run.names.InferFromReportDir(run.system_paths.SlotText(kReportDirSlot));
  ReadNetDir(run);
  LoadNetworkTable(run);
  // Calling an empty std::function throws, so an absent final step is skipped.
  if (final_step)
    final_step(run);
}

}  // namespace pexor
