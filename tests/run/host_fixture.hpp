// Black-box test helpers: a sample host in a temporary tree, the built binary run
// there under a frozen clock, and what it leaves behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pexor::testing {

namespace fs = std::filesystem;

// The moment runs are frozen at unless a test picks another, and the generator's
// default "today".
inline constexpr std::string_view kDefaultClock = "2024-06-15 12:00:00";
inline constexpr std::string_view kDefaultToday = "2024-06-15";

// A fresh directory under the system's temp directory, mode 0755 so an unprivileged
// user reaches what lies below; removed with everything in it on destruction.
class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct RunResult {
  bool exited = false;
  int exit_status = -1;
  int signal = 0;
  bool timed_out = false;
  std::string out;
  std::string err;
};

struct RunOptions {
  // The frozen moment, "YYYY-MM-DD HH:MM:SS"; nullopt runs on the real clock.
  std::optional<std::string> clock = std::string(kDefaultClock);
  // Working directory; empty: the host's main directory.
  fs::path cwd;
  // Added to the defaults (PATH, TZ=UTC, FAKETIME_DONT_FAKE_MONOTONIC=1,
  // PEXOR_DRIVE_C=<drive>), replacing one of the same name.
  std::vector<std::pair<std::string, std::string>> env;
  // Default variables to leave out, such as "PEXOR_DRIVE_C".
  std::vector<std::string> unset;
  // Run as uid/gid 65534 with no groups, from a copy of the binary inside the tree.
  bool as_nobody = false;
  int timeout_seconds = 120;
};

// A sample host written by the generator: Host({"--areas", "3", "--ages", "1=0,2"}).
// The generator's --out is the drive; its main directory is drive/BBS. Throws
// std::runtime_error (failing the test) when the generator fails.
class Host {
 public:
  explicit Host(const std::vector<std::string>& hostgen_args = {});

  const fs::path& drive() const { return drive_; }
  fs::path main_dir() const { return drive_ / "BBS"; }
  fs::path data_dir() const { return drive_ / "BBS" / "DATA"; }
  fs::path message_dir() const { return drive_ / "BBS" / "MSGS"; }
  fs::path work_dir() const { return drive_ / "BBS" / "WORK"; }
  const std::string& hostgen_output() const { return hostgen_output_; }

  // The binary with these arguments, stdin from /dev/null.
  RunResult Run(const std::vector<std::string>& args, const RunOptions& options = {});
  // Any program under the same clock, environment and user.
  RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

  // The binary copied into the tree (once), mode 0755: reachable by any user.
  fs::path CopyBinary();

 private:
  TempTree tree_;
  fs::path drive_;
  std::string hostgen_output_;
};

// The generator on its own; the arguments are passed as they stand.
RunResult RunHostgen(const std::vector<std::string>& args);

std::string ReadBytes(const fs::path& path);  // throws when unreadable
void WriteBytes(const fs::path& path, std::string_view bytes);
// Names in byte order; empty for a missing directory.
std::vector<std::string> ListDirectory(const fs::path& dir);
// Every path below dir, relative to it and in byte order; directories end in "/".
std::vector<std::string> ListTree(const fs::path& dir);
// The entry of dir whose name matches without regard to ASCII case.
std::optional<fs::path> FindEntryNoCase(const fs::path& dir, std::string_view name);

}  // namespace pexor::testing
