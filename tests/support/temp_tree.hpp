// Small host trees in temporary directories for file-layer tests.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/environment.hpp"

namespace pexor::testing {

namespace fs = std::filesystem;

// A fresh directory, reachable by other users (so an unprivileged child can work in
// it), removed with everything in it at the end.
class ScratchTree {
 public:
  ScratchTree() {
    std::string pattern = (fs::temp_directory_path() / "pexor-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  }
  ~ScratchTree() {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    fs::remove_all(root_, ignored);
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  const fs::path& Root() const { return root_; }
  fs::path operator/(const std::string& relative) const { return root_ / relative; }

  fs::path Dir(const std::string& relative) const {
    fs::create_directories(root_ / relative);
    return root_ / relative;
  }
  fs::path Write(const std::string& relative, const std::string& content) const {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return path;
  }
  std::string Read(const std::string& relative) const { return ReadFile(root_ / relative); }
  bool Has(const std::string& relative) const { return fs::exists(root_ / relative); }

  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The entry names of a directory, sorted: to see which spellings exist.
  std::vector<std::string> Names(const std::string& relative = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / relative)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path root_;
};

// Runs the test in a directory and comes back afterwards.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const fs::path& dir) : before_(fs::current_path()) {
    fs::current_path(dir);
  }
  ~ScopedCurrentDir() {
    std::error_code ignored;
    fs::current_path(before_, ignored);
  }
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

 private:
  fs::path before_;
};

// An environment of exactly the variables given.
inline Environment FakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end())
      return std::nullopt;
    return found->second;
  };
}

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
