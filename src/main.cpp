#include <exception>
#include <string>

#include "common/channels.hpp"
#include "common/text.hpp"
#include "console/console.hpp"
#include "console/standard_console.hpp"
#include "host/run.hpp"
#include "host/run_marker.hpp"
#include "platform/dos_names.hpp"
#include "platform/environment.hpp"
#include "platform/errors.hpp"
#include "platform/process.hpp"
#include "posting/post_daily_report.hpp"
#include "report/base_read_ahead.hpp"
#include "report/report_driver.hpp"

namespace {

int Fail(pexor::Console& console, const std::string& message, int status) {
  console.ShowErrorLine(message);
  console.Finish();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  pexor::IgnoreWriteSignals();
  pexor::Console console = pexor::OpenStandardConsole();
  pexor::DosNames names;
  pexor::Channels channels(names);
  pexor::Run run(console, names, channels);
  run.command_line = pexor::CommandLine(argc, argv);
  run.read_ahead_window =
      pexor::ReadAheadWindow(pexor::ProcessEnvironment(std::string(pexor::kReadAheadVariable)));
  try {
    try {
      pexor::RunReport(run, pexor::PostDailyReport);
    } catch (const pexor::FatalError& error) {
      // The message comes first, then the marker is closed where asked.
      console.ShowErrorLine(error.what());
      if (error.close_marker())
        pexor::RunMarker(run, pexor::kMarkerClose);
      console.Finish();
      return pexor::kExitFatal;
    }
  } catch (const pexor::FileError& error) {
    return Fail(console, error.what(), pexor::kExitFileRefused);
  } catch (const std::exception& error) {
    return Fail(console, std::string("*** Error - ") + error.what() + " ***",
                pexor::kExitFileRefused);
  }
  console.Finish();
  return pexor::kExitCompleted;
}
