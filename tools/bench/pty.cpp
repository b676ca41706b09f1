// The benchmark's terminal: runs a program on a fresh pseudo-terminal of a given size
// and keeps every byte it writes there. script(1) waits on fixed poll timeouts around
// the child's exit, which would be timed as the program's own.
//
//   pexor-pty --rows 25 --cols 80 --log FILE -- PROGRAM [ARGUMENT...]
//
// The program inherits the environment (TERM included). Exit status: the program's,
// 128 + the signal that ended it, or 125 when it could not be run.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kCannotRun = 125;

int Usage() {
  std::fprintf(stderr, "usage: pexor-pty --rows N --cols N --log FILE -- PROGRAM [ARGUMENT...]\n");
  return kCannotRun;
}

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return false;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 25;
  int cols = 80;
  const char* log = nullptr;
  int first = argc;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--") {
      first = i + 1;
      break;
    }
    if (i + 1 >= argc)
      return Usage();
    if (option == "--rows") {
      rows = std::atoi(argv[++i]);
    } else if (option == "--cols") {
      cols = std::atoi(argv[++i]);
    } else if (option == "--log") {
      log = argv[++i];
    } else {
      return Usage();
    }
  }
  if (first >= argc || log == nullptr || rows <= 0 || cols <= 0)
    return Usage();

  const int out = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (out < 0 || master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::perror("pexor-pty");
    return kCannotRun;
  }
  const char* slave_name = ptsname(master);
  // Opened here, before the child exists, so the terminal never lacks a user.
  const int slave = slave_name == nullptr ? -1 : open(slave_name, O_RDWR | O_NOCTTY);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (slave < 0 || ioctl(master, TIOCSWINSZ, &size) != 0) {
    std::perror("pexor-pty");
    return kCannotRun;
  }

  const pid_t child = fork();
  if (child < 0) {
    std::perror("pexor-pty");
    return kCannotRun;
  }
  if (child == 0) {
    // A new session whose controlling terminal is the pseudo-terminal.
    if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0 || dup2(slave, 0) < 0 ||
        dup2(slave, 1) < 0 || dup2(slave, 2) < 0) {
      _exit(kCannotRun);
    }
    if (slave > 2)
      close(slave);
    execvp(argv[first], argv + first);
    _exit(kCannotRun);
  }

  close(slave);
  // Reading ends with EIO once the child and everything it started have closed the
  // terminal.
  char buffer[65536];
  bool logged = true;
  for (;;) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    logged = WriteAll(out, buffer, static_cast<std::size_t>(got)) && logged;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      std::perror("pexor-pty");
      return kCannotRun;
    }
  }
  if (close(out) != 0 || !logged) {
    std::fprintf(stderr, "pexor-pty: cannot write %s\n", log);
    return kCannotRun;
  }
  if (WIFSIGNALED(status))
    return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
