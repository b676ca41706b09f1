// The main sequence of a run.
#pragma once

#include "host/run.hpp"

namespace pexor {

// Runs the report from identity to end; throws FatalError or FileError on the way.
void RunReport(Run& run);

}  // namespace pexor
