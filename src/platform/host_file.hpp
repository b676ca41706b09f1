// One open host file behind a channel: every call checked, every failure a FileError
// naming the file as the program spells it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

  // A regular file's data on the disk, so a write-back failure is reported while it can
  // still be undone rather than by the close; other files need nothing.
  void Sync();

  std::int64_t Length();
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

  int fd_ = -1;
  bool regular_ = false;
  std::int64_t opened_length_ = 0;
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
