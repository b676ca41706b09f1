/*
 * Captures what a run leaves on disk, compares it, and starts runs that are meant to be cut short.
 * A tree becomes a map from relative name to content or tag, and ChangedEntries compares two of
 * them. The pending report and spool are read into a PostingState before and after a run, and the
 * pair is judged by cutting the added spool bytes with ReadSpool. The runners wrap the binary in a
 * small sh script given to Host::RunProgram.
 */
#include "run/fault_checks.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace pexor::testing {

namespace {

constexpr auto kEveryone = fs::perms::all;
constexpr auto kEveryoneReadWrite = fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::group_write |
                                    fs::perms::others_read | fs::perms::others_write;

std::string KindTag(const fs::directory_entry& entry) {
  // The link test comes first because the later tests follow links: a link to a directory would
  // otherwise be tagged as a directory.
  if (entry.is_symlink())
    return "<link to " + fs::read_symlink(entry.path()).string() + ">";
  if (entry.is_directory())
    return "<directory>";
  if (entry.is_fifo())
    return "<fifo>";
  if (entry.is_regular_file()) {
    const auto perms = fs::status(entry.path()).permissions();
    // Unreadable files are tagged rather than read: the tests run as root or not.
    if ((perms & fs::perms::owner_read) == fs::perms::none)
      return "<unreadable file>";
    return ReadBytes(entry.path());
  }
  return "<other>";
}

}  // namespace

TreeImage ImageOf(const fs::path& dir) {
  TreeImage image;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
       ++it) {
    // Names are relative to dir, so images of two hosts under different roots can be compared:
    // BBS/pexor.txt is the same key in both.
    image[it->path().lexically_relative(dir).string()] = KindTag(*it);
    if (it->is_symlink() || it->is_fifo())
      it.disable_recursion_pending();
  }
  return image;
}

std::vector<std::string> ChangedEntries(const TreeImage& before, const TreeImage& after,
                                        const std::vector<std::string>& left_out) {
  std::vector<std::string> changed;
  const auto note = [&](const std::string& name) {
    // Names are matched whole, so leaving out a directory does not leave out what is below it;
    // kRunOutputs therefore lists both bin and bin/pexor.
    if (std::find(left_out.begin(), left_out.end(), name) == left_out.end() &&
        std::find(changed.begin(), changed.end(), name) == changed.end()) {
      changed.push_back(name);
    }
  };
  for (const auto& [name, content] : before) {
    const auto found = after.find(name);
    if (found == after.end() || found->second != content)
      note(name);
  }
  for (const auto& [name, content] : after) {
    if (before.find(name) == before.end())
      note(name);
  }
  return changed;
}

void OpenToEveryone(const fs::path& dir) {
  fs::permissions(dir, kEveryone);
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_symlink())
      continue;
    fs::permissions(entry.path(), entry.is_directory() ? kEveryone : kEveryoneReadWrite);
  }
}

SpoolImage ReadSpool(std::string_view bytes) {
  SpoolImage image;
  // Each pass takes one header and its text off the front. A cut header adds no entry; a cut text
  // is kept as far as it goes, so 3 bytes after a header announcing 5 give a 3-byte entry and
  // whole set to false.
  while (!bytes.empty()) {
    if (bytes.size() < kMessageHeaderSize) {
      image.whole = false;
      break;
    }
    SpoolEntry entry;
    entry.header = DecodeMessageHeader(bytes.substr(0, kMessageHeaderSize));
    bytes.remove_prefix(kMessageHeaderSize);
    // A negative TextLength counts as 0; cast directly, -1 would become the largest size and the
    // entry would look cut off.
    const auto length = static_cast<std::size_t>(std::max(entry.header.TextLength, 0));
    if (bytes.size() < length) {
      image.whole = false;
      entry.text = std::string(bytes);
      image.entries.push_back(std::move(entry));
      break;
    }
    entry.text = std::string(bytes.substr(0, length));
    bytes.remove_prefix(length);
    image.entries.push_back(std::move(entry));
  }
  return image;
}

PostingState PostingStateOf(const Host& host) {
  // Only files: a link to a device stands for no pending report and an empty spool.
  const auto is_file = [](const fs::path& path) {
    return fs::is_regular_file(fs::symlink_status(path));
  };
  PostingState state;
  // An absent report leaves pending without a value, which differs from an empty file; an absent
  // spool reads the same as an empty one.
  if (is_file(host.data_dir() / "PEXOR.REP")) {
    state.pending = ReadBytes(host.data_dir() / "PEXOR.REP");
  }
  if (is_file(host.data_dir() / "LOCAL.NET")) {
    state.spool = ReadBytes(host.data_dir() / "LOCAL.NET");
  }
  return state;
}

::testing::AssertionResult PostedWholeOrStillPending(const PostingState& before,
                                                     const PostingState& after) {
  if (!before.pending)
    return ::testing::AssertionFailure() << "no pending report to follow";
  if (after.pending == before.pending && after.spool == before.spool) {
    return ::testing::AssertionSuccess() << "still pending";
  }
  // A spool that became shorter fails here too, so the substr and the size subtraction below
  // cannot run past its end.
  if (after.spool.compare(0, before.spool.size(), before.spool) != 0) {
    return ::testing::AssertionFailure() << "the spool's earlier entries changed";
  }
  const SpoolImage added = ReadSpool(std::string_view(after.spool).substr(before.spool.size()));
  if (!added.whole) {
    return ::testing::AssertionFailure()
           << "the spool ends inside an entry (" << after.spool.size() - before.spool.size()
           << " bytes added)";
  }
  if (added.entries.size() != 1 || added.entries[0].text != *before.pending) {
    return ::testing::AssertionFailure()
           << added.entries.size() << " entries added, not the pending report once";
  }
  if (after.pending) {
    return ::testing::AssertionFailure()
           << "posted, yet still pending (" << after.pending->size() << " bytes)";
  }
  return ::testing::AssertionSuccess() << "posted whole";
}

RunResult RunWithFileSizeLimit(Host& host, int blocks, const std::vector<std::string>& args,
                               const RunOptions& options) {
  // sh takes the word after the script as $0 and the rest as $@, so arguments need no quoting.
  // exec replaces the shell, so the status or signal in the result is the program's own.
  std::vector<std::string> argv = {
      "sh", "-c", "ulimit -f " + std::to_string(blocks) + " && exec \"$0\" \"$@\""};
  argv.push_back(options.as_nobody ? host.CopyBinary().string() : PEXOR_BINARY);
  argv.insert(argv.end(), args.begin(), args.end());
  return host.RunProgram(argv, options);
}

RunResult RunKilledAfter(Host& host, double delay, const std::vector<std::string>& args) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.4f", delay);
  // The run goes to the background so that the shell can kill it by its process id. kill may find
  // it already finished, hence the discarded message. wait holds the shell until the run has
  // ended, and exit 0 hides how it ended.
  const std::string script = std::string("\"$0\" \"$@\" & run=$!; sleep ") + seconds +
                             "; kill -KILL $run 2>/dev/null; wait $run; exit 0";
  std::vector<std::string> argv = {"sh", "-c", script, PEXOR_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  RunOptions options;
  options.timeout_seconds = 30;
  return host.RunProgram(argv, options);
}

void MakeFifoAt(Host& host, const fs::path& path) {
  RunOptions options;
  options.clock.reset();
  if (host.RunProgram({"mkfifo", path.string()}, options).exit_status != 0) {
    throw std::runtime_error("mkfifo failed for " + path.string());
  }
}

::testing::AssertionResult NoCrashReport(const RunResult& run) {
  // A sanitizer can end the process with an ordinary exit, so the output is searched before the
  // way the run ended is looked at.
  for (const char* mark : {"Sanitizer", "runtime error:", "Segmentation", "Aborted"}) {
    if (run.err.find(mark) != std::string::npos || run.out.find(mark) != std::string::npos) {
      return ::testing::AssertionFailure() << "crash report (" << mark << "):\n" << run.err;
    }
  }
  if (!run.exited) {
    return ::testing::AssertionFailure()
           << (run.timed_out ? "timed out" : "ended by signal " + std::to_string(run.signal));
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pexor::testing
