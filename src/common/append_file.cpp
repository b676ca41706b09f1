#include "common/append_file.hpp"

#include "common/open_file.hpp"

namespace pexor {

namespace {

// Rounds of another node removing the file under us before we give up waiting for a
// settled one and append to what we have open.
constexpr int kOpenRounds = 16;

// Opens the destination on `to`; with the lock, holds it on the file still there.
void OpenDestination(Channels& channels, std::string_view destination, std::int16_t to,
                     AppendLock lock) {
  OpenFile(channels, destination, kModeBinary, "", to, 0);
  if (lock == AppendLock::kNone)
    return;
  for (int round = 1; channels.LockExclusive(to) && !channels.StillInPlace(to); ++round) {
    if (round == kOpenRounds)
      return;
    // Posted and removed by another node while we waited.
    channels.Close(to);
    OpenFile(channels, destination, kModeBinary, "", to, 0);
  }
}

}  // namespace

void AppendFile(Channels& channels, std::string_view source, std::string_view destination,
                AppendLock lock) {
  const std::int16_t from = channels.LowestFree();
  OpenFile(channels, source, kModeBinary, "", from, 0);
  std::int16_t to = 0;
  try {
    // What is there now is copied; what another node adds meanwhile is not.
    const std::int64_t length = channels.Length(from);
    to = channels.LowestFree();
    for (int round = 1;; ++round) {
      OpenDestination(channels, destination, to, lock);
      AppendWhole(channels, to, [&] { channels.AppendWithFile(to, {}, from, length); });
      // A file we created is empty until our write, and the existence test of a node
      // starting meanwhile removes an empty file: then these bytes went nowhere.
      if (lock == AppendLock::kNone || round == kOpenRounds || channels.StillInPlace(to))
        break;
      channels.Close(to);
    }
    channels.Close(to);
    channels.Close(from);
  } catch (...) {
    if (to != 0)
      channels.Discard(to);
    channels.Discard(from);
    throw;
  }
}

}  // namespace pexor
