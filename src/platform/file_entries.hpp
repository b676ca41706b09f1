// Questions and changes about directory entries, by host path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pexor {

enum class EntryKind { kMissing, kRegular, kCharDevice, kDirectory, kFifo, kSocket, kOther };

struct EntryInfo {
  EntryKind kind = EntryKind::kMissing;
  std::int64_t size = 0;
  std::string reason;   // why it could not be examined, for kMissing
  bool absent = false;  // kMissing because the name (or a directory on the way) does not exist
};

// Follows symbolic links.
EntryInfo ExamineEntry(const std::string& path);

// A directory's entry names in no particular order, dot-names left out; nothing when
// the directory cannot be read.
std::optional<std::vector<std::string>> ReadDirectoryNames(const std::string& path);

// Removes a file; on failure the system's reason.
std::optional<std::string> RemoveEntry(const std::string& path);

// Why this process could not remove entries of the directory now (not writable or
// not searchable for its effective user, a read-only file system); nothing when it can.
std::optional<std::string> RemovalRefusal(const std::string& directory);

std::optional<std::string> CanonicalPath(const std::string& path);
std::optional<std::string> WorkingDirectory();
bool ChangeWorkingDirectory(const std::string& path);

// Both paths name the same existing directory entry (after links).
bool SameEntry(const std::string& a, const std::string& b);

// A directory held open, so that a name in it can be removed even after the process
// has changed its current directory.
class DirectoryHandle {
 public:
  DirectoryHandle() = default;
  explicit DirectoryHandle(const std::string& path);  // invalid when it cannot be opened
  DirectoryHandle(DirectoryHandle&& other) noexcept;
  DirectoryHandle& operator=(DirectoryHandle&& other) noexcept;
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;
  ~DirectoryHandle();

  bool IsValid() const { return fd_ >= 0; }
  std::optional<std::string> RemoveEntry(const std::string& leaf) const;

 private:
  int fd_ = -1;
};

}  // namespace pexor
