// A DOS name taken apart without touching the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pexor {

enum class NameRoot {
  kRelative,      // "work\pexor.sor": below the process's current directory
  kNative,        // "/srv/bbs": a host path from the host's root
  kDrive,         // "C:\BBS": below the root of a drive
  kCurrentDrive,  // "\BBS": below the root of the current drive
};

struct DosNameSyntax {
  NameRoot root = NameRoot::kRelative;
  char drive = 0;  // 'A'..'Z' for kDrive
  // "." dropped and ".." applied; only a relative name keeps leading ".." (it may
  // climb out of the current directory, a rooted one never climbs above its root).
  std::vector<std::string> components;
};

// A name ends at its first NUL byte: what comes before it, as lines naming it show it.
inline std::string_view NameBeforeNul(std::string_view name) {
  return name.substr(0, name.find('\0'));
}

// The name ends at its first NUL byte. "\" and "/" both separate components; a name
// that starts with "/" is native. "X:" without a separator after it counts from the
// drive's root.
DosNameSyntax ParseDosName(std::string_view name);

}  // namespace pexor
