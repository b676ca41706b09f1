// The post-run step of the extension outputs: after a completed run, each file asked
// for is written on its own.
#pragma once

#include <vector>

#include "common/channels.hpp"
#include "insight/extension_options.hpp"
#include "insight/run_summary.hpp"
#include "platform/errors.hpp"

namespace pexor {

// Writes every output the options ask for, each to a temporary file renamed into
// place; returns the failures, one per output not written. An output that would
// replace a file of the run (as the channels remember them) is refused.
std::vector<FileError> WriteRunOutputs(const Channels& channels, const ExtensionOptions& options,
                                       const RunSummary& summary);

}  // namespace pexor
