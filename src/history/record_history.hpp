// The history step of a completed run: after the other outputs, the run records itself
// into the database that --history names.
#pragma once

#include <optional>
#include <string>

#include "common/channels.hpp"
#include "history/history_records.hpp"
#include "insight/extension_options.hpp"
#include "insight/run_summary.hpp"
#include "platform/errors.hpp"

namespace pexor {

// The record of a summarized run; host is the host's main directory as the run
// started in it.
HistoryRecord HistoryRecordOf(const RunSummary& summary, const std::string& host);

// Nothing when no history is asked for or the run is recorded; else the failure,
// naming the database.
std::optional<FileError> RecordHistory(const Channels& channels, const ExtensionOptions& options,
                                       const RunSummary& summary,
                                       const std::string& start_directory);

}  // namespace pexor
