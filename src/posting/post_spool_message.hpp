// Appending one message, header and text, to the host's outgoing network spool.
#pragma once

#include <string>
#include <string_view>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kNetworkSpoolLeaf = "\\LOCAL.NET";

// DataDir followed by "\LOCAL.NET".
std::string NetworkSpool(const Run& run);

enum class SpoolPosting { kPosted, kFoundPosted };

// One entry to the sysop whose text is the whole named file as long as it is when the
// posting starts, exactly TextLength bytes: header and text in one write through one
// open of the spool. A whole entry of ours with this text already there (a run killed
// before it removed the pending report) is not added again: kFoundPosted. A cut-short
// last entry of ours for this text is cut off first, unless someone has appended since
// the spool was looked at. Any failure cuts the spool back to its length before
// (unless another writer has appended since, or it is a device) and travels on as a
// FileError; the text file is never changed.
SpoolPosting PostSpoolMessage(Run& run, std::string_view subject, std::string_view text_file);

}  // namespace pexor
