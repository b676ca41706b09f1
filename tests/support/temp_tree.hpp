// Small host trees in temporary directories for file-layer tests.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <random>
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
  // Each attempt draws a fresh random name, and root_ stays empty until create_directory really
  // makes one. An existing directory is therefore never adopted, which matters because the
  // destructor deletes all of root_. After 100 failed attempts the constructor throws.
  ScratchTree() {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
      std::ostringstream name;
      name << "pexor-test-" << std::hex << entropy();
      const fs::path candidate = fs::temp_directory_path() / name.str();
      if (fs::create_directory(candidate))  // false when it exists: try another name
        root_ = candidate;
    }
    if (root_.empty())
      throw std::runtime_error("no fresh temp directory could be made");
    // Set explicitly to 0755, since the process umask may have left the new directory narrower.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  }
  // A test may have taken rights away from a directory, which would stop remove_all from listing
  // or emptying it. So a first walk gives the owner full rights back, each directory before
  // increment descends into it. Errors go to ignored because a destructor must not throw.
  ~ScratchTree() {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      // is_directory follows symbolic links, so links are excluded; otherwise the rights of a
      // target outside the tree could change.
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    fs::remove_all(root_, ignored);
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  const fs::path& Root() const { return root_; }
  // Only joins the path and creates nothing. An absolute argument would replace root_ altogether.
  fs::path operator/(const std::string& relative) const { return root_ / relative; }

  fs::path Dir(const std::string& relative) const {
    fs::create_directories(root_ / relative);
    return root_ / relative;
  }
  // Missing parent directories are made first, and an existing file is replaced. Binary mode keeps
  // "\r\n" and zero bytes as given.
  fs::path Write(const std::string& relative, const std::string& content) const {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return path;
  }
  std::string Read(const std::string& relative) const { return ReadFile(root_ / relative); }
  bool Has(const std::string& relative) const { return fs::exists(root_ / relative); }

  // A file that cannot be opened reads as "", just like an empty one; Has tells the two apart.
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
    // directory_iterator gives entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path root_;
};

// Runs the test in a directory and comes back afterwards.
class ScopedCurrentDir {
 public:
  // The current directory belongs to the whole process. Declare this after the ScratchTree it
  // points into, so that it is destroyed first and the process has left the tree before its
  // removal.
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
  // The lambda owns the map, so the result outlives the caller's argument. A variable set to "" is
  // found, while an absent one gives nullopt.
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end())
      return std::nullopt;
    return found->second;
  };
}

}  // namespace pexor::testing
