#include "insight/run_outputs.hpp"

#include <array>
#include <functional>

#include "insight/csv_output.hpp"
#include "insight/html_output.hpp"
#include "insight/json_output.hpp"
#include "insight/run_files.hpp"
#include "platform/replace_file.hpp"

namespace pexor {

namespace {

constexpr std::string_view kReplace = "replace";
// More than any output takes: the page, the largest, has some 450 bytes an area.
constexpr std::size_t kTextRoom = 16384;
constexpr std::size_t kTextRoomPerArea = 800;
constexpr std::string_view kRunFileReason = "it is a file this run reads or writes";

struct Output {
  std::optional<std::string> ExtensionOptions::*field;
  void (*text)(const RunSummary&, std::string&);
};

constexpr std::array<Output, 3> kOutputs = {{
    {&ExtensionOptions::json, JsonText},
    {&ExtensionOptions::csv, CsvText},
    {&ExtensionOptions::html, HtmlPage},
}};

}  // namespace

std::vector<FileError> WriteRunOutputs(const Channels& channels, const ExtensionOptions& options,
                                       const RunSummary& summary) {
  // Every target is looked at before any is written: what this step creates cannot
  // be taken for a file of the run.
  std::vector<const Output*> wanted;
  std::vector<FileError> failures;
  for (const Output& output : kOutputs) {
    const std::optional<std::string>& path = options.*output.field;
    if (!path)
      continue;
    if (IsRunFile(channels, *path)) {
      failures.emplace_back(std::string(kReplace), *path, std::string(kRunFileReason));
    } else {
      wanted.push_back(&output);
    }
  }
  // One buffer for all, with room for the largest (the page) from the start: a large
  // host's texts are megabytes, and a buffer that grows moves to fresh memory, a fault
  // per page.
  std::string text;
  text.reserve(kTextRoom + summary.areas.size() * kTextRoomPerArea);
  for (const Output* output : wanted) {
    const std::string& path = *(options.*output->field);
    try {
      output->text(summary, text);
      ReplaceFileWith(path, text);
    } catch (const FileError& error) {
      failures.push_back(error);
    }
  }
  return failures;
}

}  // namespace pexor
