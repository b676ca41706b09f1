// The files of the run itself, which no output may replace.
#pragma once

#include <string>

#include "common/channels.hpp"

namespace pexor {

// True when writing path would replace a file this run opened (the area list, the
// report, the pending daily report, the spool, a message base, ...), by device and
// inode, or would put a file in the place of one: the same name, without regard to
// letter case, in the same directory. Such a file would be found by the host's next
// look-up in place of the real one (or, where the run-marker log stood, tell that this
// node's run never finished). The channels must have remembered the run's opens.
bool IsRunFile(const Channels& channels, const std::string& path);

}  // namespace pexor
