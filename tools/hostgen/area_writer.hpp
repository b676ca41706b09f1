// One message area of the sample host: its record, its message base and its network file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/area_record.hpp"
#include "host_layout.hpp"
#include "hostgen_options.hpp"

namespace pexor::hostgen {

struct AreaPlan {
  int number = 0;            // from 1
  std::string file_name;     // as database.cfg spells it
  std::string base_file;     // the message base as the disk spells it
  std::string network_file;  // the ".NET" file as the disk spells it
  std::string title;         // may be longer than the record holds
  std::vector<int> ages;     // the exact ages, when given
  bool exact_ages = false;
  std::int64_t messages = 0;  // otherwise the count to draw
};

AreaPlan PlanArea(const HostgenOptions& options, int number, std::int64_t messages);

// The area's 131-byte record, host bytes included.
AreaRecord AreaRecordOf(const HostgenOptions& options, const AreaPlan& plan);

struct AreaWritten {
  std::int64_t messages = 0;
  std::uint64_t bytes = 0;
};

// Writes the message base and, when a network carries the area, its ".NET" file.
AreaWritten WriteArea(const HostgenOptions& options, const HostLayout& layout,
                      const AreaPlan& plan);

}  // namespace pexor::hostgen
