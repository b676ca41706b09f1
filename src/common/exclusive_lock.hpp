// The exclusive advisory lock on a named file, through an open of its own: no channel
// and no trace line, so the traced opens around it stay exactly as they are.
#pragma once

#include <string_view>

#include "platform/dos_names.hpp"
#include "platform/host_file.hpp"

namespace pexor {

class ExclusiveLock {
 public:
  enum class State {
    kHeld,  // on the file the name reaches (it may be empty)
    kNone,  // no lock to be had (no write access, no locks on its file system)
    kGone,  // the file was removed or replaced while we waited, or is absent
  };

  // Waits for the lock on the file the name reaches now; held until this goes (or the
  // process dies). An unresolvable name is a FileError.
  static ExclusiveLock Take(DosNames& names, std::string_view name);

  State state() const { return state_; }

 private:
  HostFile file_;
  State state_ = State::kNone;
};

}  // namespace pexor
