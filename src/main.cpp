#include <cstdio>
#include <exception>

#include "common/text.hpp"
#include "host/run.hpp"
#include "platform/errors.hpp"
#include "platform/process.hpp"
#include "report/report_driver.hpp"

int main(int argc, char** argv) {
  pexor::IgnoreWriteSignals();
  pexor::Run run;
  run.command_line = pexor::CommandLine(argc, argv);
  try {
    pexor::RunReport(run);
  } catch (const pexor::FatalError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return pexor::kExitFatal;
  } catch (const pexor::FileError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return pexor::kExitFileRefused;
  }
  return pexor::kExitCompleted;
}
