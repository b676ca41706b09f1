#include "report/report_driver.hpp"

#include <algorithm>
#include <utility>

#include "common/file_exists.hpp"
#include "common/open_file.hpp"
#include "common/text.hpp"
#include "console/heading_bar.hpp"
#include "console/title_block.hpp"
#include "host/area_list.hpp"
#include "host/command_options.hpp"
#include "host/run_marker.hpp"
#include "platform/errors.hpp"
#include "report/finish_report.hpp"
#include "report/report_area.hpp"
#include "report/report_files.hpp"

namespace pexor {

namespace {

// How many areas before the last the observer hears that the scan nears its end: on a
// large host each takes a tenth of a millisecond or so; together about what it takes to
// start a thread and work out the figures of the areas before them.
constexpr std::int64_t kAreasBeforeEndTold = 8;

void ShowTitleOn(Run& run, std::int16_t channel) {
  ShowTitle(run.console, run.channels, channel, run.identity.title, run.identity.version,
            run.clock());
}

}  // namespace

void RunReport(Run& run, const StartUpFinalStep& post_daily_report, AreaObserver* observer) {
  run.identity = {std::string(kProgramTitle), std::string(kProgramShortName),
                  std::string(kProgramVersion)};
  RunMarker(run, kMarkerOpen);
  ShowTitleOn(run, 0);
  StartUp(run, post_daily_report);

  OpenFile(run.channels, ReportFileName(run), kModeOutput, kAccessWrite, kReportFileChannel, 0);
  OpenFile(run.channels, UnsortedLineFileName(run), kModeOutput, kAccessWrite, kUnsortedLineChannel,
           0);
  if (HasOption(run.command_line, kEchoTagOption)) {
    run.echo_tag_mode = true;
    // A network without a name keeps the plain title.
    const std::string name = NetworkTitleName(run.network_table.Entry(run.network_id));
    if (!name.empty()) {
      run.identity.title =
          std::string(kEchoTagTitlePrefix) + name + std::string(kEchoTagTitleSuffix);
    }
  }
  ShowTitleOn(run, kReportFileChannel);

  if (FileExists(run.channels, kAreaListFile) != kYes) {
    throw FatalError(std::string(kNoAreaListMessage), false);
  }
  ShowHeading(run.console, kColumnHeading);
  run.channels.WriteLine(kReportFileChannel, kColumnHeading);

  OpenFile(run.channels, kAreaListFile, kModeRandom, kAccessRead, kAreaListChannel,
           static_cast<std::int32_t>(kAreaRecordSize));
  const std::int64_t areas = AreaCount(run);
  ScanState scan;
  scan.observer = observer;
  if (observer)
    observer->BeginReport(areas);
  scan.read_ahead = BaseReadAhead(run.read_ahead_window, areas);
  const std::int64_t nearly_done = std::max<std::int64_t>(1, areas - kAreasBeforeEndTold);
  for (std::int64_t n = 1; n <= areas; ++n) {
    if (observer && n == nearly_done)
      observer->ScanNearsEnd();
    ReportArea(run, n, scan);
  }
  if (observer)
    observer->EndScan(std::move(scan.block));
  FinishReport(run);
}

}  // namespace pexor
