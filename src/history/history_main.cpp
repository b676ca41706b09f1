// pexor-history: the run history's views. Reads the database only.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "history/csv_view.hpp"
#include "history/history_options.hpp"
#include "history/html_view.hpp"
#include "history/terminal_view.hpp"
#include "host/program_identity.hpp"
#include "platform/errors.hpp"
#include "platform/replace_file.hpp"
#include "platform/text_locale.hpp"

namespace {

constexpr const char* kHelp =
    "Usage: pexor-history FILE [options]\n"
    "Shows the run history that pexor --history FILE keeps: per area the posts of\n"
    "each week, a sparkline, the trend (rising, falling, steady, dormant) and totals.\n"
    "\n"
    "  --weeks N      weeks to show, 1 to 520 (default 12, or back to --since)\n"
    "  --host DIR     the host's main directory (default: the host of the latest run)\n"
    "  --network N    only the areas that the runs for network N reported\n"
    "  --area NAME    only the area with this file name\n"
    "  --since DATE   only days from DATE (YYYY-MM-DD) on\n"
    "  --csv OUT      write host,file,title,day,posts rows to OUT instead\n"
    "  --html OUT     write the trend page to OUT instead\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 done, 1 bad option, 2 the database or an output failed.\n";

// Returns the status it was given, so a caller can report and leave in one statement.
int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "pexor-history: %s\n", message.c_str());
  return status;
}

// The flush belongs to the test: output may sit in the buffer, and a full disk may show only when
// it is written out.
bool WriteStdout(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

// Opens one reader for all outputs, then writes the CSV and HTML files that were asked for, or
// prints the terminal view if neither was. A file that cannot be written only changes the status;
// errors from reading leave as exceptions for main to report.
int Main(const pexor::HistoryOptions& options) {
  pexor::HistoryReader reader(options.database);
  int status = pexor::kExitCompleted;
  // Called only by the HTML and terminal views, so a CSV on its own is written without this test
  // for a run.
  const auto summary = [&]() {
    auto weekly = pexor::SummarizeWeeks(reader, options.filter, options.weeks);
    if (!weekly) {
      throw pexor::HistoryError(options.database, options.filter.host
                                                      ? "holds no run of " + *options.filter.host
                                                      : "holds no run");
    }
    return *weekly;
  };
  // Each output on its own: one that fails does not keep the other from being written.
  const auto write = [&status](const std::string& path, const std::string& bytes) {
    // Only FileError is held back here. A later success does not reset the status, so a failed CSV
    // still shows in the exit status after the HTML is written.
    try {
      pexor::ReplaceFileWith(path, bytes);
    } catch (const pexor::FileError& error) {
      status = Fail(error.name() + ": " + error.reason(), pexor::kExitFileRefused);
    }
  };
  // The text is built before write is entered, so an exception from reading is not caught there
  // and ends Main.
  if (options.csv)
    write(*options.csv, pexor::HistoryCsv(reader, options.filter));
  if (options.html)
    write(*options.html, pexor::HistoryPage(summary()));
  // With either file option nothing is printed to standard output.
  if (!options.csv && !options.html) {
    const auto glyphs = pexor::LocaleUsesUtf8() ? pexor::Glyphs::kUnicode : pexor::Glyphs::kAscii;
    if (!WriteStdout(pexor::TerminalView(summary(), glyphs)))
      return Fail("standard output: write error", pexor::kExitFileRefused);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Skips the program name; with an argc of 0 both ends are argv and the list is empty.
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::error_code error;
  // This stands outside the try block below, so the error_code overload is used to get a failure
  // back as a value instead of an exception.
  const std::string start_dir = std::filesystem::current_path(error).string();
  if (error)
    return Fail("cannot read the current directory: " + error.message(), pexor::kExitFileRefused);
  const auto parsed = pexor::ParseHistoryOptions(words, start_dir);
  // Parsing yields either a message or the options; returning here is what makes the std::get
  // below valid.
  if (const auto* message = std::get_if<std::string>(&parsed))
    return Fail(*message + " (see pexor-history --help)", pexor::kExitFatal);
  const auto& options = std::get<pexor::HistoryOptions>(parsed);
  // Help and version are answered before Main opens the database. Help wins when both are set.
  if (options.help)
    return WriteStdout(kHelp) ? pexor::kExitCompleted : pexor::kExitFileRefused;
  if (options.version) {
    return WriteStdout("pexor-history " + std::string(pexor::kProgramVersion) + "\n")
               ? pexor::kExitCompleted
               : pexor::kExitFileRefused;
  }
  // Turns exceptions from reading or summarizing into one line on standard error and an exit
  // status, where an uncaught one would terminate the program.
  try {
    return Main(options);
  } catch (const pexor::HistoryError& error) {
    return Fail(error.what(), pexor::kExitFileRefused);
  } catch (const std::exception& error) {
    return Fail(error.what(), pexor::kExitFileRefused);
  }
}
