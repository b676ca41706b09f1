// Whether a file lies on a network file system, where SQLite's WAL (which needs
// shared memory between the hosts' processes) cannot be used.
#pragma once

#include <string>

namespace pexor {

// Looks at the directory that holds (or will hold) file; false when it cannot tell.
bool OnNetworkFileSystem(const std::string& file);

}  // namespace pexor
