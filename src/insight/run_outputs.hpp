// The post-run step of the extension outputs: after a completed run, each file asked
// for is written on its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/channels.hpp"
#include "insight/extension_options.hpp"
#include "insight/run_summary.hpp"
#include "platform/errors.hpp"

namespace pexor {

// The outputs, in the order they are written.
enum class OutputKind { kJson, kCsv, kHtml };

// An output's text made ahead, waited for as need be; nothing for one made here.
using MadeAhead = std::function<const std::string*(OutputKind)>;

// Writes every output the options ask for, each to a temporary file renamed into
// place; returns the failures, one per output not written. An output that would
// replace a file of the run (as the channels remember them) is refused. made, when
// given, hands over the texts made ahead, which are written in place of ones made here.
std::vector<FileError> WriteRunOutputs(const Channels& channels, const ExtensionOptions& options,
                                       const RunSummary& summary, const MadeAhead& made = {});

}  // namespace pexor
