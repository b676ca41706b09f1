// What the fault tests look at after a run: the host tree as it stood, the entries of
// the network spool, and runs under a file-size limit.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/message_header.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {

// The run the fault tests make: node 1, network 2.
inline const std::vector<std::string> kArgs = {"1", "NETWORKID=2"};

// What a failed run may leave in any state: its own report, work file and marker, and
// the pending report and spool (checked on their own).
inline const std::vector<std::string> kRunOutputs = {"BBS/pexor.txt",      "BBS/WORK/pexor.sor",
                                                     "BBS/PEXOR1.LOG",     "BBS/DATA/PEXOR.REP",
                                                     "BBS/DATA/LOCAL.NET", "bin",
                                                     "bin/pexor"};

// Every entry below a directory by its relative name: a file by its bytes, anything
// else by a tag naming its kind (a link by its target).
using TreeImage = std::map<std::string, std::string>;
TreeImage ImageOf(const fs::path& dir);

// The names that were added, removed or changed, leaving out those listed.
std::vector<std::string> ChangedEntries(const TreeImage& before, const TreeImage& after,
                                        const std::vector<std::string>& left_out = {});

// Every directory below dir (dir included) 0777 and every file 0666, so user 65534
// may write anywhere; links are left as they are.
void OpenToEveryone(const fs::path& dir);

struct SpoolEntry {
  MessageHeader header;
  std::string text;
};

// The spool cut into entries, each a header and the TextLength bytes it announces.
// whole is false when the file ends inside an entry (a header without all its text).
struct SpoolImage {
  std::vector<SpoolEntry> entries;
  bool whole = true;
};
SpoolImage ReadSpool(std::string_view bytes);

// The daily report of an earlier day that a host was generated with, and the spool
// beside it, as they stood before a run.
struct PostingState {
  std::optional<std::string> pending;  // DATA/PEXOR.REP
  std::string spool;                   // DATA/LOCAL.NET, empty when absent
};
PostingState PostingStateOf(const Host& host);

// A pending report after a run that failed: still pending byte for byte with the spool
// unchanged, or posted whole as the spool's one new entry with the pending file gone.
::testing::AssertionResult PostedWholeOrStillPending(const PostingState& before,
                                                     const PostingState& after);

// The binary run by sh under "ulimit -f blocks" (sh counts 512-byte blocks).
RunResult RunWithFileSizeLimit(Host& host, int blocks, const std::vector<std::string>& args,
                               const RunOptions& options = {});

// The binary, killed with SIGKILL `delay` seconds after its start (or left to finish
// before that).
RunResult RunKilledAfter(Host& host, double delay, const std::vector<std::string>& args);

// A FIFO at path, made by mkfifo(1).
void MakeFifoAt(Host& host, const fs::path& path);

// Holds when no sanitizer or other crash report is in the output.
::testing::AssertionResult NoCrashReport(const RunResult& run);

}  // namespace pexor::testing
