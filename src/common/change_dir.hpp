// The program's own change of directory at the end of a run.
#pragma once

#include <string_view>

#include "common/channels.hpp"
#include "platform/dos_names.hpp"

namespace pexor {

// Changes the program's current directory (not its caller's) to DirPath of the text,
// drive included. Never fails: an empty, unresolvable or missing directory leaves the
// current one as it is. True when the directory changed.
bool ChangeDir(DosNames& names, std::string_view directory_text);
bool ChangeDir(Channels& channels, std::string_view directory_text);

}  // namespace pexor
