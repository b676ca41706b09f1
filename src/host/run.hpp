// What lives for the whole run, passed explicitly to every step.
#pragma once

#include <cstdint>
#include <string>

#include "common/channels.hpp"
#include "console/console.hpp"
#include "host/network_table.hpp"
#include "host/program_identity.hpp"
#include "host/system_paths.hpp"
#include "platform/clock.hpp"
#include "platform/dos_names.hpp"

namespace pexor {

struct Run {
  Run(Console& run_console, DosNames& run_names, Channels& run_channels)
      : console(run_console), names(run_names), channels(run_channels) {}

  Console& console;
  DosNames& names;
  Channels& channels;
  Clock clock = LocalClock();

  ProgramIdentity identity;
  std::string command_line;
  std::int16_t network_id = 0;
  bool echo_tag_mode = false;
  // Message bases hinted ahead of the scan; 0 for none.
  std::int64_t read_ahead_window = 0;

  bool system_paths_loaded = false;
  SystemPaths system_paths;
  MainConfig main_config;
  NetworkTable network_table;

  std::string run_marker_name;
};

}  // namespace pexor
