// How this system spells host paths, for the resolver: "/" separates components on both
// systems (Windows takes it as well as "\"), the roots differ.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pexor {

// "/..." on POSIX; "X:/..." (either separator) or a "//server/share" path on Windows.
bool IsAbsoluteHostPath(std::string_view path);

// Length of the root at the front of an absolute path ("/" or "C:/"); 0 for others.
std::size_t HostRootLength(std::string_view path);

// Where a native name ("/srv/bbs") starts: the root, or on Windows the root of the drive
// that holds the start directory.
std::string NativeRoot(const std::string& start_directory);

// A drive that is a drive of the system itself ("C:/" on Windows); nothing on POSIX,
// where a drive is mapped or inferred.
std::optional<std::string> SystemDriveRoot(char drive);

// The path as compared for "is below": Windows paths fold letter case and separators.
std::string ComparablePath(std::string_view path);

}  // namespace pexor
