/*
 * Opens, reads, writes and closes files under channel numbers, with one heap-held entry per open
 * channel in an ordered map. OpenEntry resolves the name, tries the opens that suit the mode and
 * stores the entry; later operations look it up, through Get where a closed channel is an error
 * and through Find where it is not. WriteLine collects text in the entry, so operations that
 * depend on the file's real contents flush it first. The trace log also keeps its place outside
 * the entry, so it can be removed after its channel has closed.
 */
#include "common/channels.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "common/channel_entry.hpp"
#include "common/text.hpp"
#include "platform/dos_name_syntax.hpp"
#include "platform/errors.hpp"
#include "platform/host_file.hpp"

namespace pexor {

namespace {

constexpr std::string_view kOpen = "open";
constexpr std::string_view kRead = "read";
constexpr std::string_view kWrite = "write";
constexpr std::string_view kRemove = "remove";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kLineBufferSize = 64 * 1024;
// Text written to "OUTPUT" and "APPEND" channels goes out in blocks of about this size
// (and at the close); the trace log is never held back.
constexpr std::size_t kOutputBufferSize = 64 * 1024;
// "READ" records are fetched a window at a time, so an area list costs few reads.
constexpr std::size_t kRecordWindowSize = 64 * 1024;

std::string DisplayName(std::string_view name) {
  return std::string(NameBeforeNul(name));
}

std::string ChannelLabel(std::int16_t channel) {
  return "channel " + IntToText(channel);
}

[[noreturn]] void WrongMode(std::string_view operation, const std::string& name,
                            std::int16_t channel) {
  throw FileError(std::string(operation), name,
                  ChannelLabel(channel) + " is not open in a mode that allows it");
}

// The opens to try, in order, for a mode and access.
std::span<const OpenRequest> RequestsFor(ChannelMode mode, ChannelAccess access) {
  static constexpr OpenRequest kInput[] = {{FileAccess::kRead, false, false, false}};
  static constexpr OpenRequest kOutput[] = {{FileAccess::kWrite, true, true, false}};
  static constexpr OpenRequest kAppend[] = {{FileAccess::kReadWrite, true, false, true}};
  static constexpr OpenRequest kRead[] = {{FileAccess::kRead, true, false, false}};
  static constexpr OpenRequest kWrite[] = {{FileAccess::kWrite, true, false, false}};
  // The widest access comes first, so a file the system lets the run only write or only read still
  // opens with what is allowed.
  static constexpr OpenRequest kAny[] = {{FileAccess::kReadWrite, true, false, false},
                                         {FileAccess::kWrite, true, false, false},
                                         {FileAccess::kRead, true, false, false}};
  switch (mode) {
    case ChannelMode::kInput:
      return kInput;
    case ChannelMode::kOutput:
    case ChannelMode::kTraceLog:
      return kOutput;
    case ChannelMode::kAppend:
      return kAppend;
    case ChannelMode::kBinary:
    case ChannelMode::kRandom:
      switch (access) {
        case ChannelAccess::kRead:
          return kRead;
        case ChannelAccess::kWrite:
          return kWrite;
        case ChannelAccess::kAny:
          return kAny;
      }
  }
  return {};
}

}  // namespace

Channels::Channels(DosNames& names) : names_(names) {}

// Defined here because destroying the map needs the complete Entry, which the header only
// declares.
Channels::~Channels() = default;

const Channels::Entry* Channels::Find(std::int16_t channel) const {
  const auto found = open_.find(channel);
  return found == open_.end() ? nullptr : found->second.get();
}

Channels::Entry& Channels::Get(std::int16_t channel, std::string_view operation) {
  const auto found = open_.find(channel);
  if (found == open_.end()) {
    throw FileError(std::string(operation), ChannelLabel(channel), "no file is open on it");
  }
  return *found->second;
}

bool Channels::IsOpen(std::int16_t channel) const {
  return Find(channel) != nullptr;
}

std::int16_t Channels::LowestFree() const {
  // The map runs in ascending order, so the first gap ends the search: with 1, 2 and 9 open, 1 and
  // 2 move the candidate to 3, and 9 stops it there.
  std::int16_t channel = 1;
  for (const auto& [used, entry] : open_) {
    (void)entry;
    if (used < channel)
      continue;
    if (used != channel)
      break;
    // Stepping past the maximum would overflow; 0 says that none is free, and OpenEntry refuses 0
    // as a channel.
    if (channel == std::numeric_limits<std::int16_t>::max())
      return 0;
    ++channel;
  }
  return channel;
}

const HostPath& Channels::OpenEntry(std::int16_t channel, std::string_view name, ChannelMode mode,
                                    ChannelAccess access, std::int32_t record_length) {
  const std::string_view display = NameBeforeNul(name);
  if (channel < 1) {
    throw FileError(std::string(kOpen), std::string(display),
                    ChannelLabel(channel) + " is not a file channel");
  }
  if (IsOpen(channel)) {
    throw FileError(std::string(kOpen), std::string(display),
                    ChannelLabel(channel) + " is already open");
  }
  const NameUse use = mode == ChannelMode::kInput ? NameUse::kLookUp : NameUse::kCreate;
  HostPath where = names_.Resolve(name, kOpen, use);
  const std::span<const OpenRequest> requests = RequestsFor(mode, access);

  OpenAttempt opened;
  std::string first_reason;
  // The second round runs only when an open found the file absent at a place taken from a kept
  // listing; any other failure is final at once.
  for (int round = 0; round < 2 && !opened.file.IsOpen(); ++round) {
    bool stale = false;
    for (const OpenRequest& request : requests) {
      OpenAttempt attempt = HostFile::TryOpen(where.path, request, display);
      if (attempt.file.IsOpen()) {
        opened = std::move(attempt);
        if (request.create)
          names_.NoteCreated(where);
        break;
      }
      // The first request is the access preferred for the mode, so its reason is reported rather
      // than that of a fallback.
      if (first_reason.empty())
        first_reason = attempt.reason;
      stale = stale || (attempt.absent && where.from_kept_listing);
    }
    // A kept listing may name a file another node has removed since: look again.
    if (opened.file.IsOpen() || !stale)
      break;
    where = names_.ResolveAfresh(name, kOpen, use);
    first_reason.clear();
  }
  if (!opened.file.IsOpen())
    throw FileError(std::string(kOpen), std::string(display), first_reason);

  auto entry = std::make_unique<Entry>();
  entry->mode = mode;
  entry->read_only = access == ChannelAccess::kRead;
  entry->record_length = record_length;
  entry->file = std::move(opened.file);
  entry->where = std::move(where);
  if (remember_opened_) {
    const std::string& directory = entry->where.directory_key;
    // Searched from the newest, where a run of opens in one directory finds its match at once. The
    // key must view the string in the deque, not the entry's own, which goes away when the channel
    // closes.
    auto kept = std::find(opened_directories_.rbegin(), opened_directories_.rend(), directory);
    const std::string_view key =
        kept != opened_directories_.rend() ? *kept : opened_directories_.emplace_back(directory);
    opened_files_.push_back({entry->file.Identity(), key, entry->where.leaf});
  }
  if (observer_) {
    entry->file.ObserveWrites(
        [observer = observer_, channel](std::size_t bytes) { observer(channel, bytes); });
  }
  // Taken before the move: the entry stays at its heap address, so the reference holds until the
  // channel is closed or discarded.
  const HostPath& opened_where = entry->where;
  open_.emplace(channel, std::move(entry));
  return opened_where;
}

void Channels::Open(std::int16_t channel, std::string_view name, ChannelMode mode,
                    ChannelAccess access, std::int32_t record_length) {
  OpenEntry(channel, name, mode, access, record_length);
}

void Channels::Close(std::int16_t channel) {
  const auto found = open_.find(channel);
  if (found == open_.end())
    return;
  // Out of the map first, so the channel number is free again even when the flush or the close
  // throws.
  std::unique_ptr<Entry> entry = std::move(found->second);
  open_.erase(found);
  entry->Flush();
  entry->file.Close();
}

void Channels::Discard(std::int16_t channel) noexcept {
  // The Entry destructor still tries to write pending text but swallows a failure, so nothing is
  // reported from here.
  open_.erase(channel);
}

bool Channels::ReadLine(std::int16_t channel, std::string& line) {
  Entry& entry = Get(channel, kRead);
  if (entry.mode != ChannelMode::kInput)
    WrongMode(kRead, entry.file.Name(), channel);
  // Not cleared: only what a read put there is looked at.
  if (!entry.buffer)
    entry.buffer.reset(new char[kLineBufferSize]);
  const auto fill = [&entry]() {
    if (entry.at_end)
      return false;
    entry.next = 0;
    entry.end = entry.file.Read(entry.buffer.get(), kLineBufferSize);
    entry.at_end = entry.end == 0;
    return !entry.at_end;
  };

  line.clear();
  bool any = false;
  for (;;) {
    // A last line without an ending still counts: any is true by then, and only the next call
    // returns false.
    if (entry.next == entry.end && !fill())
      return any;
    any = true;
    const char* start = entry.buffer.get() + entry.next;
    const std::size_t available = entry.end - entry.next;
    std::size_t length = 0;
    while (length < available && start[length] != '\r' && start[length] != '\n')
      ++length;
    for (std::size_t i = 0; i < length; ++i) {
      if (start[i] != '\0')
        line.push_back(start[i]);
    }
    entry.next += length;
    if (length == available)
      continue;
    const char ending = entry.buffer[entry.next++];
    // The CR may be the last byte of the block, so the next block is fetched to look for its LF;
    // without that, a CR LF split across two blocks would give an extra empty line. At the end of
    // the file the CR alone ends the line.
    if (ending == '\r' && (entry.next < entry.end || fill()) && entry.buffer[entry.next] == '\n') {
      ++entry.next;
    }
    return true;
  }
}

void Channels::WriteLine(std::int16_t channel, std::string_view text) {
  Entry& entry = Get(channel, kWrite);
  if (entry.mode != ChannelMode::kOutput && entry.mode != ChannelMode::kAppend &&
      entry.mode != ChannelMode::kTraceLog) {
    WrongMode(kWrite, entry.file.Name(), channel);
  }
  if (entry.mode == ChannelMode::kTraceLog) {
    // One line per open: the channel's own buffer is reused for each.
    entry.line.assign(text).append(kLineEnd);
    entry.file.Write(entry.line);
    return;
  }
  entry.pending.append(text).append(kLineEnd);
  if (entry.pending.size() >= kOutputBufferSize)
    entry.Flush();
}

std::int64_t Channels::Length(std::int16_t channel) {
  Entry& entry = Get(channel, kRead);
  entry.Flush();
  return entry.file.Length();
}

std::int64_t Channels::OpenedLength(std::int16_t channel) {
  return Get(channel, kRead).file.OpenedLength();
}

std::size_t Channels::ReadAt(std::int16_t channel, std::int64_t offset, char* buffer,
                             std::size_t size) {
  Entry& entry = Get(channel, kRead);
  entry.Flush();
  return entry.file.ReadAt(offset, buffer, size);
}

std::size_t Channels::ReadCachedAt(std::int16_t channel, std::int64_t offset, char* buffer,
                                   std::size_t size) {
  Entry& entry = Get(channel, kRead);
  entry.Flush();
  return entry.file.ReadCachedAt(offset, buffer, size);
}

void Channels::ReadRecord(std::int16_t channel, std::int64_t record_number, char* buffer) {
  Entry& entry = Get(channel, kRead);
  if (entry.mode != ChannelMode::kRandom || entry.record_length <= 0) {
    WrongMode(kRead, entry.file.Name(), channel);
  }
  const std::int64_t length = entry.record_length;
  // Keeps offset plus length within 64 bits: the start, (n - 1) * length, may be at most the
  // maximum less one record. Dividing the limit avoids a multiplication that could itself
  // overflow.
  if (record_number < 1 ||
      record_number - 1 > (std::numeric_limits<std::int64_t>::max() - length) / length) {
    throw FileError(std::string(kRead), entry.file.Name(),
                    "record " + std::to_string(record_number) + " does not exist");
  }
  const std::size_t size = static_cast<std::size_t>(length);
  const std::int64_t offset = (record_number - 1) * length;
  // A channel not opened for reading only goes to the file for each record, because WriteAt does
  // not update the window and a kept copy could be out of date.
  if (!entry.read_only) {
    const std::size_t got = entry.file.ReadAt(offset, buffer, size);
    std::memset(buffer + got, 0, size - got);
    return;
  }
  const auto in_window = [&entry, offset, length] {
    return offset >= entry.window_offset &&
           offset + length <= entry.window_offset + static_cast<std::int64_t>(entry.window_filled);
  };
  // With 128-byte records, record 1 loads up to 65536 bytes, which serve records 1 to 512 without
  // another read; record 513 starts at 65536 and moves the window. A new channel has nothing
  // filled, so its first record loads too. A record longer than the usual window enlarges it.
  if (!in_window()) {
    // A window that ended at the end of the file is read again, in case it grew.
    entry.window.resize(std::max(kRecordWindowSize, size));
    entry.window_offset = offset;
    entry.window_filled = entry.file.ReadAt(offset, entry.window.data(), entry.window.size());
  }
  const std::size_t start = static_cast<std::size_t>(offset - entry.window_offset);
  // Near the end of the file the window may hold only part of the record, or none: if 100 bytes of
  // a 128-byte record exist, they are copied and the other 28 are zeroed.
  const std::size_t have =
      entry.window_filled > start ? std::min(size, entry.window_filled - start) : 0;
  std::memcpy(buffer, entry.window.data() + start, have);
  std::memset(buffer + have, 0, size - have);
}

void Channels::WriteAt(std::int16_t channel, std::int64_t offset, std::string_view bytes) {
  Entry& entry = Get(channel, kWrite);
  if (entry.mode != ChannelMode::kBinary && entry.mode != ChannelMode::kRandom) {
    WrongMode(kWrite, entry.file.Name(), channel);
  }
  entry.file.WriteAt(offset, bytes);
}

void Channels::Append(std::int16_t channel, std::string_view bytes) {
  Entry& entry = Get(channel, kWrite);
  entry.Flush();
  // 2.5 MiB goes out as blocks of 1, 1 and 0.5 MiB, and empty input writes nothing. A failure
  // midway leaves the earlier blocks in the file; AppendWhole is there to undo that.
  while (!bytes.empty()) {
    const std::size_t block = std::min(bytes.size(), kAppendBlockSize);
    entry.file.Append(bytes.substr(0, block));
    bytes.remove_prefix(block);
  }
}

void Channels::Sync(std::int16_t channel) {
  Entry& entry = Get(channel, kWrite);
  entry.Flush();
  entry.file.Sync();
}

std::int64_t Channels::BytesWritten(std::int16_t channel) const {
  const Entry* entry = Find(channel);
  return entry ? entry->file.BytesWritten() : 0;
}

void Channels::CutBack(std::int16_t channel, std::int64_t length_before,
                       std::int64_t written_before) noexcept {
  const auto found = open_.find(channel);
  if (found == open_.end() || !found->second->file.IsRegular())
    return;
  HostFile& file = found->second->file;
  // With 1000 bytes before and 300 accepted since, a length of 1300 is cut back to 1000. A length
  // of 1350 means someone else added 50, and cutting would destroy their bytes, so the file is
  // left alone.
  const std::int64_t ours = file.BytesWritten() - written_before;
  if (ours <= 0)
    return;
  try {
    if (file.Length() == length_before + ours)
      file.Truncate(length_before);
  } catch (const FileError&) {
    // The failure that made us cut back is the one to report.
  }
}

void Channels::OpenTraceLog(std::string_view name) {
  // A copy, because the reference OpenEntry returns dies with the channel and RemoveTraceLog needs
  // the place after that.
  trace_where_ =
      OpenEntry(kTraceLogChannel, name, ChannelMode::kTraceLog, ChannelAccess::kWrite, 0);
  trace_name_ = DisplayName(name);
  trace_directory_ = DirectoryHandle(trace_where_.directory);
}

void Channels::CloseTraceLog() {
  Close(kTraceLogChannel);
}

void Channels::RemoveTraceLog() {
  // Empty when no log was opened or it has been removed already, so a repeated call does nothing.
  if (trace_name_.empty())
    return;
  const Entry* entry = Find(kTraceLogChannel);
  // The log may have been closed and channel 9 opened for another file since, which must stay
  // open.
  if (entry && entry->mode == ChannelMode::kTraceLog)
    Close(kTraceLogChannel);
  if (std::optional<std::string> failure = trace_directory_.RemoveEntry(trace_where_.leaf)) {
    throw FileError(std::string(kRemove), trace_name_, *failure);
  }
  names_.NoteRemoved(trace_where_);
  trace_name_.clear();
  trace_directory_ = DirectoryHandle();
}

}  // namespace pexor
