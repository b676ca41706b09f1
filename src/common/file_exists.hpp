// The existence test and delete-if-present.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/channels.hpp"
#include "platform/dos_names.hpp"

namespace pexor {

// kYes when an ordinary file matches the name ("*" and "?" act as wildcards). Without
// a wildcard, a file of length 0 is removed and answers kNo (one that cannot be
// removed answers kNo and stays). An unresolvable name is a FileError.
std::string FileExists(DosNames& names, std::string_view name);
std::string FileExists(Channels& channels, std::string_view name);

// True when an ordinary file matches the name, an empty one too; nothing is removed.
// An unresolvable name is a FileError, as in FileExists.
bool FileFound(Channels& channels, std::string_view name);

// Afterwards no ordinary file of the name is left; a failed removal is a FileError.
void DeleteIfPresent(DosNames& names, std::string_view name);
void DeleteIfPresent(Channels& channels, std::string_view name);

// Why this run could not remove the named file (its directory does not let it), or
// nothing when it could: asked before a step that must be able to remove it after.
// An unresolvable name is a FileError.
std::optional<std::string> RemovalRefused(Channels& channels, std::string_view name);

}  // namespace pexor
