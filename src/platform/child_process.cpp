/*
 * Runs one program to its end and reports how it ended. The program is looked up and its argument
 * and environment arrays are built before the fork, because the child may then make only
 * async-signal-safe calls. The child redirects its streams, changes directory and execs, while the
 * parent polls for its end and kills the whole process group once the deadline passes.
 */
#include "platform/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace pexor {

namespace {

// Also the status when a stream cannot be opened or the directory cannot be entered, so the caller
// cannot tell these from a failed exec.
constexpr int kExecFailed = 127;

std::string SearchPath(const std::string& program, const std::vector<std::string>& environment) {
  if (program.find('/') != std::string::npos)
    return program;
  std::string_view path = "/usr/local/bin:/usr/bin:/bin";
  for (const std::string& entry : environment) {
    // The last PATH entry wins; with none, the default above stands.
    if (entry.rfind("PATH=", 0) == 0)
      path = std::string_view(entry).substr(5);
  }
  while (true) {
    const std::size_t colon = path.find(':');
    const std::string_view dir = path.substr(0, colon);
    // An empty element of PATH means the current directory: "/bin::/usr/bin" tries "./program"
    // second.
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate.push_back('/');
    candidate.append(program);
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos)
      return program;  // exec fails: status 127
    path.remove_prefix(colon + 1);
  }
}

// The pointers lead into texts, which must outlive them unchanged; the closing null is what execve
// takes as the end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void StartChild(const char* program, char* const* argv, char* const* envp,
                             const char* cwd, const char* in, const char* out, const char* err) {
  setpgid(0, 0);
  const struct {
    const char* path;
    int flags;
    int target;
  } streams[] = {{in, O_RDONLY, STDIN_FILENO},
                 {out, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO},
                 {err, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO}};
  // The streams are opened before the chdir, so their relative paths count from the caller's
  // directory.
  for (const auto& stream : streams) {
    const int fd = open(stream.path, stream.flags | O_CLOEXEC, 0644);
    if (fd < 0)
      _exit(kExecFailed);
    // An fd that already is its target keeps its close-on-exec flag unless cleared.
    const bool placed =
        fd == stream.target ? fcntl(fd, F_SETFD, 0) == 0 : dup2(fd, stream.target) >= 0;
    if (!placed)
      _exit(kExecFailed);
  }
  if (cwd[0] != '\0' && chdir(cwd) != 0)
    _exit(kExecFailed);
  execve(program, argv, envp);
  _exit(kExecFailed);
}

}  // namespace

ChildOutcome RunChild(const ChildRequest& request) {
  if (request.argv.empty())
    throw std::runtime_error("RunChild: no program given");
  // Copies, since execve takes pointers to non-const characters.
  std::vector<std::string> argv = request.argv;
  std::vector<std::string> environment = request.environment;
  const std::string program = SearchPath(argv[0], environment);
  const std::vector<char*> argv_pointers = Pointers(argv);
  const std::vector<char*> env_pointers = Pointers(environment);
  const std::string out = request.stdout_path.empty() ? "/dev/null" : request.stdout_path;
  const std::string err = request.stderr_path.empty() ? "/dev/null" : request.stderr_path;

  const pid_t pid = fork();
  if (pid < 0)
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    StartChild(program.c_str(), argv_pointers.data(), env_pointers.data(),
               request.working_directory.c_str(), request.stdin_path.c_str(), out.c_str(),
               err.c_str());
  }
  setpgid(pid, pid);  // also here, so the group exists before any kill below

  ChildOutcome outcome;
  outcome.pid = pid;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(request.timeout_seconds);
  int status = 0;
  while (true) {
    // With WNOHANG, 0 means the child still runs, and the loop sleeps 5 ms before it asks again.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid)
      break;
    if (done < 0 && errno != EINTR) {
      throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      outcome.timed_out = true;
      // A negative pid addresses the group, so programs the child started in it go too. The
      // blocking wait then reaps the child and fills status, so a timed-out outcome normally
      // carries SIGKILL as its signal.
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) {
    outcome.exited = true;
    outcome.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  return outcome;
}

bool RunningAsRoot() {
  return geteuid() == 0;
}

}  // namespace pexor
