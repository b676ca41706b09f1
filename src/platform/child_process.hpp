// Starting another program and waiting for it. The program itself never starts one;
// the black-box tests run the built binary (and the generator) through this.
#pragma once

#include <string>
#include <vector>

namespace pexor {

struct ChildRequest {
  // argv[0] without a "/" is looked up in the PATH of the given environment.
  std::vector<std::string> argv;
  // The child's whole environment, "NAME=value" each; nothing is inherited.
  std::vector<std::string> environment;
  std::string working_directory;  // empty: the caller's
  std::string stdin_path = "/dev/null";
  std::string stdout_path;  // created or emptied; empty: /dev/null
  std::string stderr_path;
  int timeout_seconds = 120;  // then the child's process group is killed
};

struct ChildOutcome {
  bool exited = false;
  int exit_status = -1;  // when exited
  int signal = 0;        // when ended by a signal
  bool timed_out = false;
  int pid = 0;  // the child's process id, already reaped
};

// Throws std::runtime_error when the child cannot be started; a program that cannot
// be executed shows as exit status 127.
ChildOutcome RunChild(const ChildRequest& request);

bool RunningAsRoot();

}  // namespace pexor
