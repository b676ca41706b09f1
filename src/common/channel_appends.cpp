/*
 * Appends one open file to another, and locks, checks or shortens a channel's file, by finding the
 * channel's entry and handing the work to its HostFile.
 */
#include "common/channel_entry.hpp"

namespace pexor {

void Channels::AppendWithFile(std::int16_t to, std::string_view head, std::int16_t from,
                              std::int64_t length) {
  Entry& source = Get(from, "read");
  Entry& destination = Get(to, "write");
  // Text still pending on either channel must be in its file first, or the copy would miss it or
  // land ahead of it.
  source.Flush();
  destination.Flush();
  destination.file.AppendWithFile(head, source.file, length);
}

bool Channels::LockExclusive(std::int16_t channel) {
  return Get(channel, "lock").file.LockExclusive();
}

bool Channels::StillInPlace(std::int16_t channel) const {
  const Entry* entry = Find(channel);
  return entry != nullptr && entry->file.IsEntryAt(entry->where.key);
}

bool Channels::CutIfLength(std::int16_t channel, std::int64_t expected, std::int64_t length) {
  Entry& entry = Get(channel, "write");
  entry.Flush();
  if (!entry.file.IsRegular() || entry.file.Length() != expected)
    return false;
  entry.file.Truncate(length);
  return true;
}

}  // namespace pexor
