#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "common/channels.hpp"
#include "common/text.hpp"
#include "console/console.hpp"
#include "console/standard_console.hpp"
#ifdef PEXOR_WITH_HISTORY
#include "history/record_history.hpp"
#endif
#include "host/run.hpp"
#include "host/run_marker.hpp"
#include "insight/area_collector.hpp"
#include "insight/extension_options.hpp"
#include "insight/outputs_ahead.hpp"
#include "insight/run_outputs.hpp"
#include "platform/clock.hpp"
#include "platform/dos_names.hpp"
#include "platform/environment.hpp"
#include "platform/errors.hpp"
#include "platform/file_entries.hpp"
#include "platform/process.hpp"
#include "platform/terminal.hpp"
#include "posting/post_daily_report.hpp"
#include "report/base_read_ahead.hpp"
#include "report/report_driver.hpp"

namespace {

int Fail(pexor::Console& console, const std::string& message, int status) {
  console.ShowErrorLine(message);
  console.Finish();
  return status;
}

// The DOS-style command line of the words left when the extension options are out.
std::string CommandLineOf(const char* program, const std::vector<std::string>& words) {
  std::vector<const char*> argv{program};
  for (const std::string& word : words)
    argv.push_back(word.c_str());
  return pexor::CommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

int main(int argc, char** argv) {
  pexor::IgnoreWriteSignals();
  // The extension options are read before anything is shown or touched.
  const std::vector<std::string> words = pexor::ProgramArguments(argc, argv);
  const std::string start_directory = pexor::WorkingDirectory().value_or("");
  const pexor::ParsedArguments arguments = pexor::ParseArguments(words, start_directory);
  if (!arguments.error.empty()) {
    pexor::WriteStandardError(arguments.error + "\n");
    return pexor::kExitFatal;
  }
  const pexor::ExtensionOptions& options = arguments.options;
  if (options.help || options.version) {
    pexor::WriteStandardOutput(options.help ? pexor::HelpText() : pexor::VersionText());
    return pexor::kExitCompleted;
  }

  pexor::Console console = pexor::OpenStandardConsole();
  pexor::DosNames names;
  pexor::Channels channels(names);
  pexor::Run run(console, names, channels);
  run.command_line = CommandLineOf(argc > 0 ? argv[0] : "pexor", arguments.words);
  run.read_ahead_window =
      pexor::ReadAheadWindow(pexor::ProcessEnvironment(std::string(pexor::kReadAheadVariable)));
  // Nothing is collected unless an output is asked for.
  std::optional<pexor::AreaCollector> collector;
  // Started as the scan nears its end and made while the report closes; waited for
  // before anything above goes.
  std::optional<pexor::OutputsAhead> ahead;
  const auto begin_outputs = [&] {
    if (!ahead)
      ahead.emplace(run, options);
    ahead->Begin(collector->TakeAreas(), collector->TakeSpareBlock(), pexor::ZonedNow());
  };
  if (options.AnyOutput()) {
    collector.emplace();
    collector->WhenScanNearsEnd([&] { ahead.emplace(run, options, collector->ResultsSoFar()); });
    collector->WhenScanEnds(begin_outputs);
    channels.RememberOpenedFiles();
  }
  try {
    try {
      pexor::RunReport(run, pexor::PostDailyReport, collector ? &*collector : nullptr);
    } catch (const pexor::FatalError& error) {
      // The message comes first, then the marker is closed where asked.
      console.ShowErrorLine(error.what());
      if (error.close_marker())
        pexor::RunMarker(run, pexor::kMarkerClose);
      console.Finish();
      return pexor::kExitFatal;
    }
    // Only a completed run writes the outputs, each on its own.
    if (collector) {
      // Begun when the scan ended; here should a report complete without one.
      if (!ahead)
        begin_outputs();
      const pexor::RunSummary& summary = ahead->Summary();
      std::vector<pexor::FileError> failures =
          pexor::WriteRunOutputs(channels, options, summary, &*ahead);
#ifdef PEXOR_WITH_HISTORY
      if (auto failure = pexor::RecordHistory(channels, options, summary, start_directory))
        failures.push_back(*failure);
#endif
      for (const pexor::FileError& failure : failures)
        console.ShowErrorLine(failure.what());
      if (!failures.empty()) {
        console.Finish();
        return pexor::kExitFileRefused;
      }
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
