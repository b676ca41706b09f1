// The report's two output files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/run.hpp"
#include "host/system_config.hpp"

namespace pexor {

inline constexpr std::int16_t kReportFileChannel = 3;
inline constexpr std::string_view kReportFileLeaf = "\\pexor.txt";
inline constexpr std::string_view kUnsortedLineLeaf = "\\pexor.sor";
// The spellings of the ordering step; names are compared without regard to case.
inline constexpr std::string_view kReportFileSortName = "\\PEXOR.TXT";
inline constexpr std::string_view kUnsortedLineSortName = "\\PEXOR.SOR";

inline std::string ReportFileName(const Run& run) {
  return SlotPath(run.system_paths, kReportDirSlot) + std::string(kReportFileLeaf);
}

inline std::string UnsortedLineFileName(const Run& run) {
  return SlotPath(run.system_paths, kWorkDirSlot) + std::string(kUnsortedLineLeaf);
}

}  // namespace pexor
