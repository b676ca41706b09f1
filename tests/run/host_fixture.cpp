/*
 * Gives tests a throwaway directory tree, generates a sample host in it and runs programs against
 * that host. A Host owns its TempTree, so the drive, the copied binary and the captures go away
 * with it. Children are started through Execute, with an environment put together by Environment
 * and not inherited; Run picks the binary and hands on to RunProgram, which puts the user switch
 * and the frozen clock in front. Captures have fixed names in one directory per host, so runs on
 * the same host must not overlap.
 */
#include "run/host_fixture.hpp"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>

#include "common/text.hpp"
#include "platform/child_process.hpp"

namespace pexor::testing {

namespace {

constexpr std::string_view kDriveVariable = "PEXOR_DRIVE_C";
constexpr std::string_view kNobody = "65534";
constexpr auto kReachable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;
constexpr auto kReadable =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

// The sanitizers' settings travel on, so an asan build reports the same way in a child.
constexpr std::string_view kPassedThrough[] = {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"};

// The generator follows the umask; a fixed mode keeps runs as another user working.
void MakeReachable(const fs::path& dir) {
  // The iterator does not yield dir itself, so that is set first. Symlinks are skipped because
  // fs::permissions follows them and would change a target that may lie outside the tree.
  fs::permissions(dir, kReachable);
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_symlink())
      continue;
    fs::permissions(entry.path(), entry.is_directory() ? kReachable : kReadable);
  }
}

// The clock wrapper keeps its shared clock in /dev/shm under its own process id and
// removes it when it ends; one that was killed leaves it behind, and a later wrapper
// given the same id then cannot start. Such leftovers of dead processes are removed.
void RemoveClockLeftovers(pid_t pid) {
  std::error_code ignored;
  fs::remove("/dev/shm/faketime_shm_" + std::to_string(pid), ignored);
  fs::remove("/dev/shm/sem.faketime_sem_" + std::to_string(pid), ignored);
}

void RemoveStaleClockLeftovers() {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/dev/shm", error)) {
    const std::string name = entry.path().filename().string();
    for (std::string_view prefix : {"faketime_shm_", "sem.faketime_sem_"}) {
      if (name.rfind(prefix, 0) != 0)
        continue;
      const std::string digits = name.substr(prefix.size());
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        continue;
      const pid_t pid = static_cast<pid_t>(std::stol(digits));
      // Signal 0 delivers nothing and just asks whether the process exists. ESRCH alone means it
      // is gone; EPERM means it lives under another user, so its clock must stay.
      if (kill(pid, 0) != 0 && errno == ESRCH)
        RemoveClockLeftovers(pid);
    }
  }
}

RunResult Execute(std::vector<std::string> argv, std::vector<std::string> environment,
                  const fs::path& cwd, const fs::path& capture_dir, int timeout_seconds) {
  ChildRequest request;
  request.argv = std::move(argv);
  request.environment = std::move(environment);
  request.working_directory = cwd.string();
  request.stdout_path = (capture_dir / "stdout").string();
  request.stderr_path = (capture_dir / "stderr").string();
  request.timeout_seconds = timeout_seconds;
  static std::once_flag swept;
  std::call_once(swept, RemoveStaleClockLeftovers);
  const ChildOutcome outcome = RunChild(request);
  // The id is right even behind setpriv, which replaces itself with the program it starts. For a
  // child without the clock there is nothing to remove, and that is ignored.
  if (outcome.timed_out)
    RemoveClockLeftovers(outcome.pid);
  RunResult result;
  result.exited = outcome.exited;
  result.exit_status = outcome.exit_status;
  result.signal = outcome.signal;
  result.timed_out = outcome.timed_out;
  result.out = ReadBytes(request.stdout_path);
  result.err = ReadBytes(request.stderr_path);
  fs::remove(request.stdout_path);
  fs::remove(request.stderr_path);
  return result;
}

// Later steps win: defaults, sanitizer settings, set, then unset. With TZ=UTC0 in set no TZ=UTC is
// left beside it, and a name in unset is dropped even when set gave it a value.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& set,
                                     const std::vector<std::string>& unset) {
  std::vector<std::pair<std::string, std::string>> vars = {
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
      {"TZ", "UTC"},
      {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
  };
  for (std::string_view name : kPassedThrough) {
    if (const char* value = std::getenv(std::string(name).c_str())) {
      vars.emplace_back(std::string(name), value);
    }
  }
  for (const auto& variable : set) {
    auto same = std::find_if(vars.begin(), vars.end(),
                             [&](const auto& v) { return v.first == variable.first; });
    if (same != vars.end()) {
      same->second = variable.second;
    } else {
      vars.push_back(variable);
    }
  }
  std::vector<std::string> environment;
  for (const auto& [name, value] : vars) {
    if (std::find(unset.begin(), unset.end(), name) == unset.end()) {
      environment.push_back(name + "=" + value);
    }
  }
  return environment;
}

}  // namespace

TempTree::TempTree() {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Short: native slots must hold paths below it in 40 characters.
    std::ostringstream name;
    // The hex part is padded to 8 digits, so the name has 14 characters: /tmp/pexor-0001a2b3 takes
    // 19 of the 40 and leaves 21 for what lies below.
    name << "pexor-" << std::hex << std::setw(8) << std::setfill('0') << entropy();
    const fs::path candidate = fs::temp_directory_path() / name.str();
    if (fs::create_directory(candidate)) {  // false when it exists: try another name
      path_ = candidate;
      fs::permissions(path_, kReachable);
      return;
    }
  }
  throw std::runtime_error("no fresh temp directory could be made");
}

TempTree::~TempTree() {
  std::error_code ignored;
  // A test may have taken permissions away; give them back so everything goes.
  for (auto it = fs::recursive_directory_iterator(
           path_, fs::directory_options::skip_permission_denied, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // This runs before the iterator steps into the directory, so a closed one can be entered.
    // is_directory follows symlinks, hence the second check: a link's target outside the tree must
    // keep its permissions. Errors go to ignored because a destructor must not throw.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

RunResult RunHostgen(const std::vector<std::string>& args) {
  const TempTree capture;
  std::vector<std::string> argv = {PEXOR_HOSTGEN};
  argv.insert(argv.end(), args.begin(), args.end());
  return Execute(argv, Environment({}, {}), fs::current_path(), capture.path(), 300);
}

// drive_ is built from tree_, so tree_ has to stay declared first. When the generator fails and
// the constructor throws, the finished tree_ member is still destroyed and removes the directory.
Host::Host(const std::vector<std::string>& hostgen_args) : drive_(tree_.path() / "host") {
  fs::create_directory(tree_.path() / "run");
  std::vector<std::string> args = {"--out", drive_.string()};
  bool has_today = false;
  // The prefix matches --today followed by a separate date as well as --today=DATE, and either one
  // keeps the default from being added.
  for (const std::string& arg : hostgen_args)
    has_today |= arg.rfind("--today", 0) == 0;
  if (!has_today)
    args.insert(args.end(), {"--today", std::string(kDefaultToday)});
  args.insert(args.end(), hostgen_args.begin(), hostgen_args.end());
  const RunResult generated = RunHostgen(args);
  if (!generated.exited || generated.exit_status != 0) {
    throw std::runtime_error("pexor-hostgen failed: " + generated.err);
  }
  hostgen_output_ = generated.out;
  MakeReachable(tree_.path());
}

fs::path Host::CopyBinary() {
  const fs::path copy = tree_.path() / "bin" / "pexor";
  if (!fs::exists(copy)) {
    fs::create_directories(copy.parent_path());
    fs::permissions(copy.parent_path(), kReachable);
    fs::copy_file(PEXOR_BINARY, copy);
    fs::permissions(copy, kReachable);
  }
  return copy;
}

RunResult Host::Run(const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> argv = {options.as_nobody ? CopyBinary().string() : PEXOR_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, options);
}

RunResult Host::RunProgram(const std::vector<std::string>& argv, const RunOptions& options) {
  std::vector<std::string> full;
  // The order of the prefixes counts: setpriv needs root and comes first, so faketime already runs
  // as the same user as the program that shares its clock.
  if (options.as_nobody) {
    full = {"setpriv", "--reuid=" + std::string(kNobody), "--regid=" + std::string(kNobody),
            "--clear-groups"};
  }
  if (options.clock)
    full.insert(full.end(), {"faketime", "-f", *options.clock});
  full.insert(full.end(), argv.begin(), argv.end());

  std::vector<std::pair<std::string, std::string>> set = {
      {std::string(kDriveVariable), drive_.string()}};
  // These come after the drive, so a PEXOR_DRIVE_C given by the test replaces the host's own.
  set.insert(set.end(), options.env.begin(), options.env.end());
  const fs::path capture = tree_.path() / "run";
  return Execute(full, Environment(set, options.unset),
                 options.cwd.empty() ? main_dir() : options.cwd, capture, options.timeout_seconds);
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + path.string());
  // Copied in blocks to its end: a byte at a time is slow in the sanitizer build.
  std::ostringstream bytes;
  // For an empty file this sets the failbit of bytes, since nothing was inserted, but str() still
  // returns an empty string.
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check after it also catches a write that fails only then.
  out.close();
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> ListDirectory(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ListTree(const fs::path& dir) {
  std::vector<std::string> paths;
  // Unlike ListDirectory this throws when dir is missing. The slash is added before sorting and
  // takes part in the order: a.txt comes before a/, as '.' is the smaller byte.
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    std::string relative = entry.path().lexically_relative(dir).string();
    if (entry.is_directory())
      relative += '/';
    paths.push_back(relative);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::optional<fs::path> FindEntryNoCase(const fs::path& dir, std::string_view name) {
  const std::string wanted = LowerAscii(name);
  // The listing is sorted, so of two names that differ only in case the first in byte order is
  // returned: README before readme.
  for (const std::string& entry : ListDirectory(dir)) {
    if (LowerAscii(entry) == wanted)
      return dir / entry;
  }
  return std::nullopt;
}

}  // namespace pexor::testing
