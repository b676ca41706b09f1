// The numbered channels through which a run reaches its open files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.hpp"
#include "platform/file_entries.hpp"
#include "platform/file_identity.hpp"

namespace pexor {

inline constexpr std::int16_t kTraceLogChannel = 9;
// Appends go out in blocks of this size at most; each block is one write(2).
inline constexpr std::size_t kAppendBlockSize = std::size_t{1} << 20;

enum class ChannelMode { kInput, kOutput, kAppend, kBinary, kRandom, kTraceLog };
// kAny: read and write, else write, else read, as the system allows.
enum class ChannelAccess { kRead, kWrite, kAny };

// A file a run opened: what it was, and the directory (absolute) and name it had.
struct OpenedFile {
  FileIdentity identity;
  // Held once by the channels: a run opens thousands of files in a few directories.
  std::string_view directory_key;
  std::string leaf;
};

using ChannelWriteObserver = std::function<void(std::int16_t channel, std::size_t bytes)>;

// Owns every open channel of a run. Every failure is a FileError naming the file.
class Channels {
 public:
  explicit Channels(DosNames& names);
  ~Channels();  // closes what is still open without reporting
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  DosNames& Names() { return names_; }

  // Opens without a trace line; OpenFile is the traced way in. "INPUT" needs the file,
  // the other modes create it; "OUTPUT" and the trace log empty it.
  void Open(std::int16_t channel, std::string_view name, ChannelMode mode, ChannelAccess access,
            std::int32_t record_length);

  bool IsOpen(std::int16_t channel) const;
  std::int16_t LowestFree() const;              // lowest number >= 1 not in use
  void Close(std::int16_t channel);             // checked; a closed channel is left alone
  void Discard(std::int16_t channel) noexcept;  // closes without reporting, for error paths

  // "INPUT": the next line without its end (CR, CR LF or LF), NUL bytes dropped;
  // false at the end of the file. Reads in large blocks.
  bool ReadLine(std::int16_t channel, std::string& line);
  // "OUTPUT", "APPEND" and the trace log: text and CR LF in one write(2).
  void WriteLine(std::int16_t channel, std::string_view text);

  std::int64_t Length(std::int16_t channel);
  // The length the file had when it was opened: no system call.
  std::int64_t OpenedLength(std::int16_t channel);
  // As many bytes as the file holds from offset, up to size.
  std::size_t ReadAt(std::int16_t channel, std::int64_t offset, char* buffer, std::size_t size);
  // As ReadAt, but only what can be had without waiting for the disk (maybe nothing).
  std::size_t ReadCachedAt(std::int16_t channel, std::int64_t offset, char* buffer,
                           std::size_t size);
  // "RANDOM": record n (from 1) of the channel's record length, zero-filled past the end.
  void ReadRecord(std::int16_t channel, std::int64_t record_number, char* buffer);
  // "BINARY" and "RANDOM".
  void WriteAt(std::int16_t channel, std::int64_t offset, std::string_view bytes);
  // At the end of the file, even with other nodes appending: one write(2) per block of
  // kAppendBlockSize.
  void Append(std::int16_t channel, std::string_view bytes);
  // At the end of `to` as one write(2): head, then the first `length` bytes of the file
  // on `from` (mapped, not read). A source that became shorter meanwhile is a
  // FileError naming it.
  void AppendWithFile(std::int16_t to, std::string_view head, std::int16_t from,
                      std::int64_t length);
  // A regular file's written data on the disk; a failure is a FileError.
  void Sync(std::int16_t channel);

  // Waits for the exclusive advisory lock on the channel's file, held until the channel
  // is closed; false (nothing held) where the system offers none.
  bool LockExclusive(std::int16_t channel);
  // The channel's file is still the directory entry the open found.
  bool StillInPlace(std::int16_t channel) const;
  // Cuts a regular file to `length`, only when it is `expected` bytes long just before
  // (nobody has appended since it was looked at); whether it was cut.
  bool CutIfLength(std::int16_t channel, std::int64_t expected, std::int64_t length);

  // Undoing a partial append: BytesWritten counts what the system accepted through the
  // channel; CutBack restores a regular file's length before the append when the file
  // holds exactly the old length plus what was written since, else leaves it alone.
  std::int64_t BytesWritten(std::int16_t channel) const;
  void CutBack(std::int16_t channel, std::int64_t length_before,
               std::int64_t written_before) noexcept;

  // The run-marker log on channel 9: created or emptied, no trace line of its own.
  void OpenTraceLog(std::string_view name);
  void CloseTraceLog();
  // Removes the log from the directory it was created in, whatever the current
  // directory is by then; closes it first if it is still open.
  void RemoveTraceLog();

  // From now on every file opened (the run-marker log too) is kept by its identity and
  // its place, so that what runs after the report can tell the run's own files, also
  // those removed since; off, the opens cost what they did.
  void RememberOpenedFiles() { remember_opened_ = true; }
  const std::vector<OpenedFile>& OpenedFiles() const { return opened_files_; }

  // Test hook: sees every write(2) of the channels opened afterwards.
  void ObserveWrites(ChannelWriteObserver observer) { observer_ = std::move(observer); }

 private:
  struct Entry;
  Entry& Get(std::int16_t channel, std::string_view operation);
  const Entry* Find(std::int16_t channel) const;
  // Where the open found the file, as the channel keeps it.
  const HostPath& OpenEntry(std::int16_t channel, std::string_view name, ChannelMode mode,
                            ChannelAccess access, std::int32_t record_length);

  DosNames& names_;
  std::map<std::int16_t, std::unique_ptr<Entry>> open_;
  ChannelWriteObserver observer_;
  bool remember_opened_ = false;
  std::vector<OpenedFile> opened_files_;
  std::deque<std::string> opened_directories_;  // a deque: the views stay where they are
  std::string trace_name_;
  HostPath trace_where_;
  DirectoryHandle trace_directory_;
};

// Runs append, which adds to the end of channel; when it fails, the file is cut back to
// what it held before and the failure goes on, so no half of an append stays.
template <typename Append>
void AppendWhole(Channels& channels, std::int16_t channel, Append&& append) {
  const std::int64_t length_before = channels.Length(channel);
  const std::int64_t written_before = channels.BytesWritten(channel);
  try {
    append();
  } catch (...) {
    channels.CutBack(channel, length_before, written_before);
    throw;
  }
}

}  // namespace pexor
