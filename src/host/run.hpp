// What lives for the whole run, passed explicitly to every step.
#pragma once

#include <cstdint>
#include <string>

#include "common/channels.hpp"
#include "console/console.hpp"
#include "host/program_identity.hpp"
#include "platform/clock.hpp"
#include "platform/dos_names.hpp"

namespace pexor {

struct Run {
  ProgramIdentity identity;
  std::string command_line;
  Clock clock = LocalNow;
  std::int16_t network_id = 0;
  bool echo_tag_mode = false;
  // Every file name of the run goes through names; channels owns the open files.
  DosNames names;
  Channels channels{names};
  Console console;
};

}  // namespace pexor
