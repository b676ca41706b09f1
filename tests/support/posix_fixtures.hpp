// Test fixtures that need POSIX: file-size limits, FIFOs, Unix sockets, other users.
// Windows builds leave out the tests that include this (cmake/cross_test_sources.cmake).
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "support/temp_tree.hpp"

namespace pexor::testing {

// A file-size limit for this process while it lives (SIGXFSZ must be ignored).
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limited = before_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~ScopedFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &before_); }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit before_{};
};

inline void MakeFifo(const fs::path& path) {
  if (::mkfifo(path.c_str(), 0666) != 0)
    throw std::runtime_error("mkfifo failed");
}

// Binds a Unix socket at path; the descriptor stays open for the test's life.
class BoundSocket {
 public:
  explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (fd_ < 0 || text.size() >= sizeof address.sun_path)
      throw std::runtime_error("socket");
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("bind failed");
    }
  }
  ~BoundSocket() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;

 private:
  int fd_;
};

inline bool RunningAsRoot() {
  return ::geteuid() == 0;
}

// Runs this test binary again as the unprivileged user 65534 (from a copy the user can
// reach), with only the given gtest filter and extra environment; the exit status.
inline int RunTestAsNobody(const ScratchTree& tree, const std::string& filter,
                           const std::map<std::string, std::string>& environment) {
  const fs::path copy = tree / "test-binary";
  fs::copy_file("/proc/self/exe", copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                            fs::perms::group_read | fs::perms::group_exec);
  const pid_t child = ::fork();
  if (child < 0)
    return -1;
  if (child == 0) {
    for (const auto& [name, value] : environment)
      ::setenv(name.c_str(), value.c_str(), 1);
    const std::string filter_arg = "--gtest_filter=" + filter;
    ::execlp("setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", copy.c_str(),
             filter_arg.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child)
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace pexor::testing
