// A program on a real terminal: a detached tmux session on a private socket, 80x25, read
// back with capture-pane. The pane's shell survives the program, records its exit
// status and writes "X" at the cursor, so the last screen can be read without
// remain-on-exit.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "support/vt_replay.hpp"

namespace pexor::testing {

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Polls for up to ten seconds.
inline bool WaitFor(const std::function<bool()>& done) {
  for (int tries = 0; tries < 200; ++tries) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

class TmuxSession {
 public:
  TmuxSession() {
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() /
           ("pexor-tmux-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(dir_);
    socket_ = "pexor-" + dir_.filename().string();
  }
  ~TmuxSession() {
    Tmux("kill-server", "");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The session's own directory, for the files a command leaves.
  const std::filesystem::path& dir() const { return dir_; }

  // Runs a shell command line in the pane; environment is "NAME=value ..." for the
  // tmux server, NO_COLOR and TMUX always cleared first. An interrupt ends the command,
  // not the pane's shell. False when tmux cannot start.
  bool Start(const std::string& command, const std::string& environment = "") {
    const std::string status = ShellQuoted((dir_ / "status").string());
    std::ofstream(dir_ / "pane.sh") << "trap 'true' INT\n"
                                    << command << "\n"
                                    << "echo $? > " << status << ".new\nprintf X\n"
                                    << "mv " << status << ".new " << status << "\nsleep 60\n";
    return Tmux("new-session -d -x 80 -y 25 /bin/sh " + ShellQuoted((dir_ / "pane.sh").string()),
                environment) == 0;
  }

  bool WaitForFile(const std::string& name) const {
    return WaitFor([&] { return std::filesystem::exists(dir_ / name); });
  }
  // The command's exit status as the shell gives it ("130\n" after SIGINT), once done.
  std::string Status() const { return ReadWholeFile(dir_ / "status"); }

  void SendKeys(const std::string& keys) { Tmux("send-keys " + keys, ""); }

  std::string Query(const std::string& format) {
    Tmux("display-message -p " + ShellQuoted(format) + " > " +
             ShellQuoted((dir_ / "query").string()),
         "");
    std::string answer = ReadWholeFile(dir_ / "query");
    while (!answer.empty() && answer.back() == '\n')
      answer.pop_back();
    return answer;
  }

  // The pane as a terminal would show it, taken once the condition holds (tmux reads the
  // program's output on its own time).
  VtReplay CaptureWhen(const std::function<bool(const VtReplay&)>& ready) {
    VtReplay screen;
    WaitFor([&] {
      Tmux("capture-pane -e -N -p > " + ShellQuoted((dir_ / "capture").string()), "");
      const std::string capture = ReadWholeFile(dir_ / "capture");
      screen = VtReplay();
      std::string lines;
      std::istringstream in(capture);
      for (std::string line; std::getline(in, line);) {
        if (!lines.empty())
          lines += "\r\n";
        lines += line;
      }
      screen.Feed(lines);
      return ready(screen);
    });
    return screen;
  }

 private:
  int Tmux(const std::string& arguments, const std::string& environment) {
    const std::string command = "env -u TMUX -u NO_COLOR " + environment +
                                " TMUX_TMPDIR=" + ShellQuoted(dir_.string()) + " tmux -L " +
                                socket_ + " -f /dev/null " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
  }

  std::filesystem::path dir_;
  std::string socket_;
};

// The glyphs of one row from column first to column last.
inline std::u32string RowGlyphs(const VtReplay& screen, int row, int first, int last) {
  std::u32string glyphs;
  for (int column = first; column <= last; ++column)
    glyphs += screen.At(row, column).glyph;
  return glyphs;
}

}  // namespace pexor::testing
