// Appending one message, header and text, to the host's outgoing network spool.
#pragma once

#include <string>
#include <string_view>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kNetworkSpoolLeaf = "\\LOCAL.NET";

// DataDir followed by "\LOCAL.NET".
std::string NetworkSpool(const Run& run);

// One entry to the sysop whose text is the whole named file as long as it is when the
// posting starts, exactly TextLength bytes. Header and text go through one open of the
// spool, together in one write for a text of up to kAppendBlockSize. Any failure cuts
// the spool back to its length before (unless another writer has appended since, or it
// is a device) and travels on as a FileError; the text file is never changed.
void PostSpoolMessage(Run& run, std::string_view subject, std::string_view text_file);

}  // namespace pexor
