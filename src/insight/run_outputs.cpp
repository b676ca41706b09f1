#include "insight/run_outputs.hpp"

#include <algorithm>
#include <array>

#include "insight/csv_output.hpp"
#include "insight/html_output.hpp"
#include "insight/json_output.hpp"
#include "insight/run_files.hpp"
#include "platform/replace_file.hpp"

namespace pexor {

namespace {

constexpr std::string_view kReplace = "replace";
// More than the row that fills a chunk takes: a page's, the largest, has some 450 bytes.
constexpr std::size_t kRowRoom = 4096;
constexpr std::string_view kRunFileReason = "it is a file this run reads or writes";

struct Output {
  std::optional<std::string> ExtensionOptions::*field;
  void (*text)(const RunSummary&, TextSink&);
  OutputKind kind;
};

constexpr std::array<Output, 3> kOutputs = {{
    {&ExtensionOptions::json, JsonText, OutputKind::kJson},
    {&ExtensionOptions::csv, CsvText, OutputKind::kCsv},
    {&ExtensionOptions::html, HtmlPage, OutputKind::kHtml},
}};

}  // namespace

std::vector<FileError> WriteRunOutputs(const Channels& channels, const ExtensionOptions& options,
                                       const RunSummary& summary, OutputHelp* help) {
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
  // Those made ahead are written there while the others are made and written here.
  const std::span<const OutputKind> ahead =
      help ? help->MadeAhead() : std::span<const OutputKind>();
  const auto made_ahead = [ahead](const Output* output) {
    return std::find(ahead.begin(), ahead.end(), output->kind) != ahead.end();
  };
  for (const Output* output : wanted) {
    if (made_ahead(output))
      help->WriteAhead(output->kind, *(options.*output->field));
  }
  // One buffer for the texts made here, handed to each file a chunk at a time: fresh
  // memory for a large host's text whole would cost a fault a page.
  OutputText text;
  text.reserve(TextSink::kChunk + kRowRoom);
  std::array<std::optional<FileError>, kOutputs.size()> failed;
  const auto index = [](const Output* output) {
    return static_cast<std::size_t>(output - kOutputs.data());
  };
  for (const Output* output : wanted) {
    if (made_ahead(output))
      continue;
    const std::string& path = *(options.*output->field);
    try {
      FileReplacement file(path);
      text.clear();
      TextSink sink(text, [&file](std::string_view chunk) { file.Write(chunk); });
      output->text(summary, sink);
      sink.Finish();
      file.Commit();
    } catch (const FileError& error) {
      failed[index(output)] = error;
    }
  }
  // In the order they are made.
  for (const OutputKind kind : ahead) {
    for (const Output* output : wanted) {
      if (output->kind == kind)
        failed[index(output)] = help->WrittenAhead(kind);
    }
  }
  for (const std::optional<FileError>& failure : failed) {
    if (failure)
      failures.push_back(*failure);
  }
  return failures;
}

}  // namespace pexor
