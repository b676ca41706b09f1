// The post-run step of the extension outputs: after a completed run, each file asked
// for is written on its own.
#pragma once

#include <vector>

#include "host/run.hpp"
#include "insight/area_collector.hpp"
#include "insight/extension_options.hpp"
#include "platform/errors.hpp"

namespace pexor {

// Writes every output the options ask for, each to a temporary file renamed into
// place; returns the failures, one per output not written. An output that would
// replace a file of the run is refused.
std::vector<FileError> WriteRunOutputs(const Run& run, const ExtensionOptions& options,
                                       const AreaCollector& collector);

}  // namespace pexor
