// The checks and loads at the start of a run.
#pragma once

#include <functional>
#include <string_view>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kNoNetworkIdMessage =
    "    *** Fatal Error - NETWORKID= statement missing ***";
inline constexpr std::string_view kNotMainDirectoryMessage =
    "    *** Fatal Error - Not being run from main KEST directory ***";

// The last step of start-up, handed in by the driver (the daily report posting).
using StartUpFinalStep = std::function<void(Run&)>;

// Returns with NetworkId, the configuration records and the network table loaded and
// the final step done; a fatal condition throws FatalError asking for the marker to be
// closed after its message.
void StartUp(Run& run, const StartUpFinalStep& final_step);

}  // namespace pexor
