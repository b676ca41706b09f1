// The main sequence of a run.
#pragma once

#include "host/run.hpp"
#include "host/start_up.hpp"
#include "report/area_observer.hpp"

namespace pexor {

inline constexpr std::string_view kColumnHeading =
    "Message or File Area                Posts  Max Age  Min Age    Average    Flow";
inline constexpr std::string_view kNoAreaListMessage =
    "*** Fatal Error - Unable to locate DATABASE.CFG ***";
inline constexpr std::string_view kEchoTagTitlePrefix = "PEXOR ";
inline constexpr std::string_view kEchoTagTitleSuffix = " Message Flow";

// Runs the report from the identity to the closed run marker; the posting step is the
// last step of start-up. An observer, when given, sees every reported area. Throws
// FatalError or FileError on the way.
void RunReport(Run& run, const StartUpFinalStep& post_daily_report,
               AreaObserver* observer = nullptr);

}  // namespace pexor
