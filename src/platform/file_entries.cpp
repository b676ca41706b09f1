/*
 * Wraps the POSIX calls on directory entries so that failures come back as values: an empty
 * optional, false, or the system's reason as text. Handles and buffers from the C library sit in a
 * unique_ptr with the matching release function, so early returns free them too. DirectoryHandle
 * owns one descriptor and passes it on by move.
 */
#include "platform/file_entries.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace pexor {

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode))
    return EntryKind::kRegular;
  if (S_ISCHR(mode))
    return EntryKind::kCharDevice;
  if (S_ISDIR(mode))
    return EntryKind::kDirectory;
  if (S_ISFIFO(mode))
    return EntryKind::kFifo;
  if (S_ISSOCK(mode))
    return EntryKind::kSocket;
  return EntryKind::kOther;
}

}  // namespace

EntryInfo ExamineEntry(const std::string& path) {
  EntryInfo info;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    info.reason = Reason(errno);
    info.absent = errno == ENOENT;
    return info;
  }
  info.kind = KindOf(st.st_mode);
  info.size = static_cast<std::int64_t>(st.st_size);
  return info;
}

std::optional<std::vector<std::string>> ReadDirectoryNames(const std::string& path) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
  if (!dir)
    return std::nullopt;
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error; only errno tells them apart, so it must
  // start at zero.
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (entry->d_name[0] != '.')
      names.emplace_back(entry->d_name);
  }
  // A partial list is refused, as existing files would look missing in it.
  if (errno != 0)
    return std::nullopt;
  return names;
}

std::optional<std::string> RemoveEntry(const std::string& path) {
  if (::unlink(path.c_str()) == 0)
    return std::nullopt;
  return Reason(errno);
}

std::optional<std::string> RemovalRefusal(const std::string& directory) {
  // The effective ids decide, as they will for the unlink itself.
  if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
    return std::nullopt;
  return Reason(errno);
}

std::optional<std::string> CanonicalPath(const std::string& path) {
  std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), std::free);
  if (!resolved)
    return std::nullopt;
  return std::string(resolved.get());
}

std::optional<std::string> WorkingDirectory() {
  // With a null buffer and size 0, glibc allocates as much as the path needs, and the caller frees
  // it.
  std::unique_ptr<char, void (*)(void*)> cwd(::getcwd(nullptr, 0), std::free);
  if (!cwd)
    return std::nullopt;
  return std::string(cwd.get());
}

bool ChangeWorkingDirectory(const std::string& path) {
  return ::chdir(path.c_str()) == 0;
}

// Compares device and inode, so two hard links to one file count as the same; a path that cannot
// be examined equals nothing.
bool SameEntry(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// O_PATH needs no read permission on the directory itself, and the descriptor still serves
// unlinkat.
DirectoryHandle::DirectoryHandle(const std::string& path)
    : fd_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept : fd_(other.fd_) {
  // Leaves the source invalid, so that its destructor does not close the descriptor now owned
  // here.
  other.fd_ = -1;
}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DirectoryHandle::~DirectoryHandle() {
  if (fd_ >= 0)
    ::close(fd_);
}

std::optional<std::string> DirectoryHandle::RemoveEntry(const std::string& leaf) const {
  if (fd_ < 0)
    return Reason(EBADF);
  // The leaf counts from the held directory, not the current one; with flags 0 a directory is
  // refused.
  if (::unlinkat(fd_, leaf.c_str(), 0) == 0)
    return std::nullopt;
  return Reason(errno);
}

}  // namespace pexor
