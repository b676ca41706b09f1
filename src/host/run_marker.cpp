#include "host/run_marker.hpp"

#include "common/change_dir.hpp"
#include "common/text.hpp"
#include "host/command_options.hpp"

namespace pexor {

namespace {

constexpr int kMarkerCursorRow = 23;

}  // namespace

void RunMarker(Run& run, std::string_view action) {
  const std::int32_t node = NodeNumberOf(run.command_line);
  if (FindNoCase(action, kMarkerOpen) > 0) {
    run.run_marker_name = RunMarkerNameOf(run.identity.short_name, node);
    run.channels.OpenTraceLog(run.run_marker_name);
  } else {
    run.channels.CloseTraceLog();
    // Before the system paths are loaded there is no report directory to go to.
    if (run.system_paths_loaded)
      ChangeDir(run.channels, run.system_paths.SlotText(kReportDirSlot));
    run.channels.RemoveTraceLog();
  }
  run.console.MoveCursor(kMarkerCursorRow, 1);
}

}  // namespace pexor
