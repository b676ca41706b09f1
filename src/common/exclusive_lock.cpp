/*
 * Opens the named file, waits for its lock, then checks that the path still leads to the file that
 * was locked.
 */
#include "common/exclusive_lock.hpp"

#include <string>

#include "platform/dos_name_syntax.hpp"

namespace pexor {

ExclusiveLock ExclusiveLock::Take(DosNames& names, std::string_view name) {
  constexpr std::string_view kLock = "lock";
  const HostPath where = names.Resolve(name, kLock);
  ExclusiveLock lock;
  OpenAttempt attempt = HostFile::TryOpen(where.path, {FileAccess::kReadWrite, false, false, false},
                                          NameBeforeNul(name));
  if (!attempt.file.IsOpen()) {
    lock.state_ = attempt.absent ? State::kGone : State::kNone;
    return lock;
  }
  lock.file_ = std::move(attempt.file);
  if (!lock.file_.IsRegular() || !lock.file_.LockExclusive())
    return lock;
  // The entry may have been removed or replaced during the wait, so this check has to follow the
  // lock.
  lock.state_ = lock.file_.IsEntryAt(where.key) ? State::kHeld : State::kGone;
  return lock;
}

}  // namespace pexor
