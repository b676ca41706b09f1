// The post-run step of the extension outputs: after a completed run, each file asked
// for is written on its own.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/channels.hpp"
#include "insight/extension_options.hpp"
#include "insight/run_summary.hpp"
#include "platform/errors.hpp"
#include "platform/replace_file.hpp"

namespace pexor {

// The outputs, in the order their failures are named.
enum class OutputKind { kJson, kCsv, kHtml };

// What the writer of the outputs can leave to others (another thread): texts made ahead,
// and the removal of the files its outputs replaced.
class OutputHelp {
 public:
  virtual ~OutputHelp() = default;
  // The outputs whose texts are made ahead, in the order they are made: the writer
  // writes the others first, then these in turn.
  virtual std::span<const OutputKind> MadeAhead() const = 0;
  // An output's text made ahead, once it is made (throws what making it threw);
  // nothing for one the writer is to make.
  virtual const std::string* Made(OutputKind kind) = 0;
  // Takes a replacement once it is committed: the replaced file goes with it.
  virtual void Dispose(std::unique_ptr<FileReplacement> file) = 0;
};

// Writes every output the options ask for, each to a temporary file renamed into
// place; returns the failures, one per output not written. An output that would
// replace a file of the run (as the channels remember them) is refused. help, when
// given, hands over the texts made ahead and takes the replaced files away. The
// refusals come first, then the other failures, each in the order of OutputKind,
// whatever order the files were written in.
std::vector<FileError> WriteRunOutputs(const Channels& channels, const ExtensionOptions& options,
                                       const RunSummary& summary, OutputHelp* help = nullptr);

}  // namespace pexor
