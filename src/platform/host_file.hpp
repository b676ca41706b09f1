// One open host file behind a channel: every call checked, every failure a FileError
// naming the file as the program spells it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_identity.hpp"

namespace pexor {

enum class FileAccess { kRead, kWrite, kReadWrite };

struct OpenRequest {
  FileAccess access = FileAccess::kRead;
  bool create = false;    // an absent file is created empty
  bool truncate = false;  // earlier content is discarded
  bool append = false;    // every write goes to the end of the file
};

// Sees the size of every write(2) a file makes; for tests of write patterns.
using WriteObserver = std::function<void(std::size_t bytes)>;

struct OpenAttempt;

class HostFile {
 public:
  // Refuses a directory, FIFO, socket or block device before opening it (nothing may
  // hang on a FIFO); regular files and character devices open. `name` is the name
  // as the program spells it, for messages.
  static HostFile Open(const std::string& path, const OpenRequest& request, std::string_view name);
  static OpenAttempt TryOpen(const std::string& path, const OpenRequest& request,
                             std::string_view name);

  HostFile() = default;
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  ~HostFile();  // closes without reporting; use Close() to have it checked

  bool IsOpen() const { return fd_ >= 0; }
  bool IsRegular() const { return regular_; }
  const std::string& Name() const { return name_; }
  // Device and inode as the open found them.
  const FileIdentity& Identity() const { return identity_; }

  // One read(2) at the file position; 0 at the end.
  std::size_t Read(char* buffer, std::size_t size);
  // Fills the buffer from offset until it is full or the file ends; the bytes read.
  std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t size);
  // As ReadAt, but only what the page cache holds now, without waiting for the disk:
  // fewer bytes (0 included) when some are not cached or the system cannot tell.
  std::size_t ReadCachedAt(std::int64_t offset, char* buffer, std::size_t size);

  // The whole text, at the file position (at the end when opened for appending).
  void Write(std::string_view bytes);
  void WriteAt(std::int64_t offset, std::string_view bytes);
  // At the end of the file whatever the open asked for: one write(2) for the whole
  // text, unless the system takes less.
  void Append(std::string_view bytes);

  // At the end of the file, as one gathered write(2): `head`, then the first `length`
  // bytes of `source`, mapped rather than read, so memory stays flat for any size and
  // another writer's append cannot land inside it. Further calls follow only when the
  // system takes less. A source that became shorter meanwhile is a FileError naming it
  // (what was written stays for the caller to cut back).
  void AppendWithFile(std::string_view head, const HostFile& source, std::int64_t length);

  // Waits for the exclusive advisory lock on the whole file, held by this open until it
  // is closed (or the process dies). False, with nothing held, where the system offers
  // none: a file open for reading only, a file system without locks.
  bool LockExclusive();
  // The open file is still the directory entry at path: false only when it is known
  // to have been removed or replaced (a check that cannot be made says true).
  bool IsEntryAt(const std::string& path) const;

  // A regular file's data on the disk, so a write-back failure is reported while it can
  // still be undone rather than by the close; other files need nothing.
  void Sync();

  std::int64_t Length() const;
  // The length the open found, without asking the system again.
  std::int64_t OpenedLength() const { return opened_length_; }
  void Truncate(std::int64_t length);
  // Bytes the system has accepted through this file since it was opened.
  std::int64_t BytesWritten() const { return bytes_written_; }

  void Close();

  void ObserveWrites(WriteObserver observer) { observer_ = std::move(observer); }

 private:
  [[noreturn]] void Fail(std::string_view operation, int error) const;
  void WriteAll(std::string_view bytes, bool positioned, std::int64_t offset);
  // Runs steps with the file in append mode, whatever the open asked for.
  template <typename Steps>
  void AtTheEnd(Steps&& steps);

  int fd_ = -1;
  bool regular_ = false;
  std::int64_t opened_length_ = 0;
  FileIdentity identity_;
  std::string name_;
  std::int64_t bytes_written_ = 0;
  WriteObserver observer_;
};

struct OpenAttempt {
  HostFile file;        // open when the attempt succeeded
  std::string reason;   // else why not
  bool absent = false;  // the file (or a directory on its way) does not exist
};

}  // namespace pexor
