// The two ways a run ends early. main() catches both and picks the exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace pexor {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitFatal = 1;
inline constexpr int kExitFileRefused = 2;

// One of the program's own fatal conditions; the message is the exact console line.
class FatalError : public std::runtime_error {
 public:
  FatalError(const std::string& message, bool close_marker)
      : std::runtime_error(message), close_marker_(close_marker) {}
  bool close_marker() const { return close_marker_; }

 private:
  bool close_marker_;
};

// A file operation the system refused: the operation, the file name as the program
// spells it, and the system's reason.
class FileError : public std::runtime_error {
 public:
  FileError(std::string operation, std::string name, std::string reason)
      : std::runtime_error("*** Error - unable to " + operation + " " + name + ": " + reason +
                           " ***"),
        operation_(std::move(operation)),
        name_(std::move(name)),
        reason_(std::move(reason)) {}
  const std::string& operation() const { return operation_; }
  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string operation_;
  std::string name_;
  std::string reason_;
};

}  // namespace pexor
