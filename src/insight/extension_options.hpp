// The extension options: the argument words that begin with "--", taken out before the
// DOS-style command line is built from the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pexor {

inline constexpr std::int32_t kDefaultDormantDays = 90;
inline constexpr std::int32_t kMostDormantDays = 36500;

struct ExtensionOptions {
  // Absolute native paths of the outputs asked for.
  std::optional<std::string> json;
  std::optional<std::string> csv;
  std::optional<std::string> html;
  // The run history database; written in place, after the other outputs.
  std::optional<std::string> history;
  std::int32_t dormant_days = kDefaultDormantDays;
  bool help = false;
  bool version = false;

  // An output file is asked for, so the run collects its areas.
  bool AnyOutput() const;
};

// An option whose value names a file the run writes after the report. Every such
// option is checked alike: a native path, made absolute against the start directory,
// no two of them naming one file.
struct FileOption {
  std::string_view name;  // without the leading "--"
  std::optional<std::string> ExtensionOptions::*field;
  std::string_view help;
};

// The file options, in the order --help lists them.
std::span<const FileOption> FileOptions();

struct ParsedArguments {
  ExtensionOptions options;
  // The other words, in their order: they make the DOS-style command line.
  std::vector<std::string> words;
  // Not empty for a bad option or value: the one message the run prints before it
  // ends with status 1, touching nothing.
  std::string error;
};

// words: the arguments after the program name. start_directory: the absolute
// directory that relative values are taken against; empty when it is not known.
ParsedArguments ParseArguments(std::span<const std::string> words,
                               const std::string& start_directory);

// What --help and --version print.
std::string HelpText();
std::string VersionText();

}  // namespace pexor
