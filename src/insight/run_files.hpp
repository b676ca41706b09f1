// The files of the run itself, which no output may replace.
#pragma once

#include <string>

#include "common/channels.hpp"

namespace pexor {

// True when writing path would replace a file this run opened (the area list, the
// report, the pending daily report, the spool, a message base, ...), by device and
// inode, or put a file where the run-marker log stood (it is gone by then, and a file
// there would tell the host that this node's run never finished). The channels must
// have remembered the run's opens.
bool IsRunFile(const Channels& channels, const std::string& path);

}  // namespace pexor
