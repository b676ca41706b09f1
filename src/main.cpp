#include <exception>

#include "common/text.hpp"
#include "console/standard_console.hpp"
#include "host/run.hpp"
#include "platform/errors.hpp"
#include "platform/process.hpp"
#include "report/report_driver.hpp"

int main(int argc, char** argv) {
  pexor::IgnoreWriteSignals();
  pexor::Run run;
  run.command_line = pexor::CommandLine(argc, argv);
  run.console = pexor::OpenStandardConsole();
  // The screen's last state is drawn before every exit.
  try {
    pexor::RunReport(run);
  } catch (const pexor::FatalError& error) {
    run.console.ShowErrorLine(error.what());
    run.console.Finish();
    return pexor::kExitFatal;
  } catch (const pexor::FileError& error) {
    run.console.ShowErrorLine(error.what());
    run.console.Finish();
    return pexor::kExitFileRefused;
  }
  run.console.Finish();
  return pexor::kExitCompleted;
}
