// Writes a whole sample host tree.
#pragma once

#include <cstdint>
#include <filesystem>

#include "hostgen_options.hpp"

namespace pexor::hostgen {

struct HostSummary {
  std::filesystem::path drive;  // what PEXOR_DRIVE_C is to name
  std::filesystem::path main_dir;
  int areas = 0;
  std::int64_t messages = 0;
  std::uint64_t base_bytes = 0;
};

// Throws UsageError when the tree cannot be laid out as asked (DIR/BBS exists already,
// native slots too long) and WriteError when a file cannot be written.
HostSummary WriteHost(const HostgenOptions& options);

}  // namespace pexor::hostgen
