// What a channel holds: shared by the files that implement Channels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/channels.hpp"
#include "platform/host_file.hpp"

namespace pexor {

struct Channels::Entry {
  ChannelMode mode = ChannelMode::kInput;
  std::int32_t record_length = 0;
  HostFile file;
  HostPath where;  // where the open found the file
  // Read-ahead of "INPUT" lines.
  std::unique_ptr<char[]> buffer;
  std::size_t next = 0;
  std::size_t end = 0;
  bool at_end = false;
  // Text not yet written ("OUTPUT", "APPEND").
  std::string pending;
  // The trace log's line being written.
  std::string line;
  // Records read ahead on a "RANDOM" channel opened for reading only.
  bool read_only = false;
  std::vector<char> window;
  std::int64_t window_offset = 0;
  std::size_t window_filled = 0;

  void Flush() {
    if (pending.empty())
      return;
    const std::string text = std::move(pending);
    pending.clear();
    file.Write(text);
  }

  ~Entry() {
    // A run that stops on an error still leaves what it wrote; errors here have no
    // one left to report to.
    try {
      Flush();
    } catch (...) {
    }
  }
};

}  // namespace pexor
