/*
 * Builds the report's path from the configured data directory and the short name, so the system
 * paths must be loaded first.
 */
#include "host/daily_report_file.hpp"

#include "host/system_config.hpp"

namespace pexor {

std::string DailyReportFile(const Run& run) {
  return SlotPath(run.system_paths, kDataDirSlot) + "\\" + run.identity.short_name +
         std::string(kDailyReportExtension);
}

}  // namespace pexor
