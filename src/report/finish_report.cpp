/*
 * Closes the report's channels, sorts the collected area lines into the report and passes the
 * result on to the daily file. ReportOrderOf supplies the sort column and direction from the
 * command line. The steps hand files over by path, after the channel that wrote them is closed.
 */
#include "report/finish_report.hpp"

#include "common/append_file.hpp"
#include "common/file_exists.hpp"
#include "common/line_ordering.hpp"
#include "common/open_file.hpp"
#include "common/text.hpp"
#include "console/echo_line.hpp"
#include "console/screen_regions.hpp"
#include "host/area_list.hpp"
#include "host/command_options.hpp"
#include "host/daily_report_file.hpp"
#include "host/run_marker.hpp"
#include "host/system_config.hpp"
#include "report/report_area.hpp"
#include "report/report_files.hpp"

namespace pexor {

ReportOrder ReportOrderOf(std::string_view command_line) {
  // The key starts at the three blanks before its figure: minimum age fills columns 54 to 59, so
  // its key is 51.
  if (HasOption(command_line, kOptionMinimumAge))
    return {51, true};
  if (HasOption(command_line, kOptionAverageAge))
    return {60, true};
  if (HasOption(command_line, kOptionFlow))
    return {71, true};
  return {1, false};
}

void FinishReport(Run& run) {
  run.channels.Close(kUnsortedLineChannel);
  run.channels.Close(kReportFileChannel);

  const std::string work_dir = SlotPath(run.system_paths, kWorkDirSlot);
  const std::string report_dir = SlotPath(run.system_paths, kReportDirSlot);
  const std::string unsorted = work_dir + std::string(kUnsortedLineSortName);
  if (FileExists(run.channels, unsorted) == kYes) {
    const ReportOrder order = ReportOrderOf(run.command_line);
    // A failure here stops the run and keeps the unsorted lines.
    AppendOrderedLines(run.channels, unsorted, report_dir + std::string(kReportFileSortName),
                       order.SortKeyColumn, order.descending);
    DeleteIfPresent(run.channels, unsorted);
  }

  const std::string report = ReportFileName(run);
  // The closing empty line goes in before the copy below, so the daily file gets it too.
  OpenFile(run.channels, report, kModeAppend, kAccessWrite, kReportFileChannel, 0);
  EchoLine(run.console, run.channels, "", kReportFileChannel);
  run.channels.Close(kReportFileChannel);
  run.channels.Close(kAreaListChannel);

  AppendFile(run.channels, report, DailyReportFile(run), AppendLock::kExclusive);
  ResetTextRegion(run.console);
  // Comes last, so an exception in an earlier step leaves this call unmade.
  RunMarker(run, kMarkerClose);
}

}  // namespace pexor
