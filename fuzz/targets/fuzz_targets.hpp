// Every fuzz target by name. A target's body is built into its libFuzzer executable
// and into the test binary, which replays fuzz/corpus/<name>/ through it.
#pragma once

#include <array>
#include <string_view>

namespace pexor::fuzz {

// Runs one input through a reader the way a run calls it. An invariant that does not
// hold throws FuzzFinding; a refused file operation or a fatal condition is an
// ordinary outcome and is caught inside.
using FuzzBody = void (*)(std::string_view input);

struct FuzzTarget {
  std::string_view name;
  FuzzBody body;
};

void FuzzCommandLine(std::string_view input);
void FuzzSystemConfig(std::string_view input);
void FuzzAreaList(std::string_view input);
void FuzzAreaNetworkFile(std::string_view input);
void FuzzNetworkList(std::string_view input);
void FuzzNetworkFile(std::string_view input);
void FuzzMessageHeader(std::string_view input);
void FuzzPendingReport(std::string_view input);
void FuzzUserFile(std::string_view input);
void FuzzDosNames(std::string_view input);

inline constexpr std::array kFuzzTargets = {
    FuzzTarget{"command_line", FuzzCommandLine},
    FuzzTarget{"system_config", FuzzSystemConfig},
    FuzzTarget{"area_list", FuzzAreaList},
    FuzzTarget{"area_network_file", FuzzAreaNetworkFile},
    FuzzTarget{"network_list", FuzzNetworkList},
    FuzzTarget{"network_file", FuzzNetworkFile},
    FuzzTarget{"message_header", FuzzMessageHeader},
    FuzzTarget{"pending_report", FuzzPendingReport},
    FuzzTarget{"user_file", FuzzUserFile},
    FuzzTarget{"dos_names", FuzzDosNames},
};

// The body of the target of that name; null when there is none.
constexpr FuzzBody FuzzTargetNamed(std::string_view name) {
  for (const FuzzTarget& target : kFuzzTargets) {
    if (target.name == name)
      return target.body;
  }
  return nullptr;
}

}  // namespace pexor::fuzz
