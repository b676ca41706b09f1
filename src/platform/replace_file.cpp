#include "platform/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/errors.hpp"
#include "platform/file_entries.hpp"

namespace pexor {

namespace {

constexpr std::string_view kWrite = "write";
constexpr int kNameAttempts = 100;
constexpr std::string_view kNotRegular = "it is not a regular file";

[[noreturn]] void Fail(const std::string& path, int error) {
  throw FileError(std::string(kWrite), path, std::strerror(error));
}

std::string TemporaryName(const std::string& path, int attempt) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld.%d.tmp", static_cast<long>(::getpid()), attempt);
  // A dot-name: hidden from listings and from the host's own file searches.
  return directory + "." + leaf + suffix;
}

}  // namespace

// The temporary file is removed on every way out but the rename.
class FileReplacement::Temporary {
 public:
  // Beside target; a failure names path.
  Temporary(const std::string& target, const std::string& path) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      name_ = TemporaryName(target, attempt);
      // 0666 with the umask applied, as any file the user creates.
      fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
      if (fd_ >= 0 || errno != EEXIST)
        break;
    }
    if (fd_ < 0)
      Fail(path, errno);
  }
  ~Temporary() {
    if (fd_ >= 0)
      ::close(fd_);
    if (!name_.empty())
      ::unlink(name_.c_str());
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int fd() const { return fd_; }
  const std::string& name() const { return name_; }
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }
  void Keep() { name_.clear(); }

 private:
  int fd_ = -1;
  std::string name_;
};

std::string ReplacedFile(const std::string& path) {
  return CanonicalPath(path).value_or(path);
}

FileReplacement::FileReplacement(const std::string& path)
    : path_(path), target_(ReplacedFile(path)) {
  const EntryInfo existing = ExamineEntry(target_);
  if (existing.kind != EntryKind::kRegular && !existing.absent) {
    throw FileError(
        std::string(kWrite), path,
        existing.kind == EntryKind::kMissing ? existing.reason : std::string(kNotRegular));
  }
  temporary_ = std::make_unique<Temporary>(target_, path);
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::Write(std::string_view bytes) {
  const int fd = temporary_->fd();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR)
        continue;
      Fail(path_, errno);
    }
    if (put == 0)
      Fail(path_, ENOSPC);
    done += static_cast<std::size_t>(put);
  }
}

void FileReplacement::Commit() {
  // No fsync: readers see the old file or the whole new one either way, and the
  // outputs are made again by the next run; a sync would cost more than the writing.
  if (const int error = temporary_->Close(); error != 0)
    Fail(path_, error);
#ifdef __linux__
  // The two names swapped rather than one renamed over the other: ext4 first allocates
  // and starts writing the blocks of a file renamed over another (its guard for
  // programs that skip fsync), and that cost a run more than the writing. The earlier
  // file, now under the temporary name, goes when this object goes. Where there is no
  // earlier file, or the file system cannot swap, the plain rename below does.
  const char* const temporary = temporary_->name().c_str();
  if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
    // A rename over a directory fails; one put there since the look before is swapped
    // back, not removed.
    struct stat swapped {};
    if (::lstat(temporary, &swapped) == 0 && S_ISDIR(swapped.st_mode)) {
      static_cast<void>(
          ::renameat2(AT_FDCWD, temporary, AT_FDCWD, target_.c_str(), RENAME_EXCHANGE));
      Fail(path_, EISDIR);
    }
    return;
  }
#endif
  if (::rename(temporary_->name().c_str(), target_.c_str()) != 0)
    Fail(path_, errno);
  temporary_->Keep();
}

void ReplaceFileWith(const std::string& path, std::string_view bytes) {
  FileReplacement file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace pexor
