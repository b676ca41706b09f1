// What lives for the whole run, passed explicitly to every step.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "host/program_identity.hpp"
#include "platform/clock.hpp"

namespace pexor {

struct Run {
  ProgramIdentity identity;
  std::string command_line;
  Clock clock = LocalNow;
  std::int16_t network_id = 0;
  bool echo_tag_mode = false;
  Console console;
};

}  // namespace pexor
