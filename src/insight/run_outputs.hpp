// The post-run step of the extension outputs: after a completed run, each file asked
// for is written on its own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/channels.hpp"
#include "insight/extension_options.hpp"
#include "insight/run_summary.hpp"
#include "platform/errors.hpp"

namespace pexor {

// The outputs, in the order their failures are named.
enum class OutputKind { kJson, kCsv, kHtml };

// What the writer of the outputs can leave to others (another thread): outputs made and
// written there while it writes the rest.
class OutputHelp {
 public:
  virtual ~OutputHelp() = default;
  // The outputs made there, in the order they are made.
  virtual std::span<const OutputKind> MadeAhead() const = 0;
  // Has one of them written to path as soon as it is made; the run has completed.
  virtual void WriteAhead(OutputKind kind, const std::string& path) = 0;
  // Waits until it is written: its failure, or nothing. Throws what making it threw.
  virtual std::optional<FileError> WrittenAhead(OutputKind kind) = 0;
};

// Writes every output the options ask for, each to a temporary file renamed into
// place; returns the failures, one per output not written. An output that would
// replace a file of the run (as the channels remember them) is refused. help, when
// given, writes the outputs made ahead meanwhile. The refusals come first, then the
// other failures, each in the order of OutputKind, whatever order the files were
// written in.
std::vector<FileError> WriteRunOutputs(const Channels& channels, const ExtensionOptions& options,
                                       const RunSummary& summary, OutputHelp* help = nullptr);

}  // namespace pexor
