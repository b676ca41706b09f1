/*
 * Separates the options from the other words of the command line, checks their values, and builds
 * the help and version texts. ParseArguments walks the words with one Parser, whose TakeOption
 * finds the option and hands its value to TakeFile, TakeDays or TakeFlag. The first bad option
 * ends the parse with a message. File names are made absolute before they are compared or stored,
 * so both steps work on full paths.
 */
#include "insight/extension_options.hpp"

#include <array>
#include <charconv>
#include <filesystem>

#include "host/program_identity.hpp"
#include "platform/file_identity.hpp"
#include "platform/host_path_rules.hpp"

namespace pexor {

namespace {

constexpr std::string_view kPrefix = "--";
constexpr std::string_view kDormantDays = "dormant-days";
constexpr std::string_view kHelp = "help";
constexpr std::string_view kVersion = "version";
#ifndef PEXOR_WITH_HISTORY
// Builds without SQLite (the Windows one) leave the history out; its option says so.
constexpr std::string_view kHistory = "history";
#endif
constexpr std::string_view kMessageStart = "pexor: ";

// Each row ties a name to the member that receives its path. Parsing, the check for shared files,
// AnyOutput and the help all go through this table, so a new row reaches them together.
constexpr FileOption kFileOptions[] = {
    {"json", &ExtensionOptions::json, "the run's figures and recent activity as JSON"},
    {"csv", &ExtensionOptions::csv, "one row per area as CSV (RFC 4180)"},
    {"html", &ExtensionOptions::html, "a self-contained web page of the run"},
#ifdef PEXOR_WITH_HISTORY
    {"history", &ExtensionOptions::history, "record the run in this SQLite run history"},
#endif
};

// A word as the message shows it: a control byte cannot reach the terminal.
std::string Shown(std::string_view word) {
  std::string shown;
  for (const char c : word) {
    // Plain char may be signed; bytes from 0x80 up would then compare below 0x20 and a UTF-8 name
    // would show as question marks.
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return "\"" + shown + "\"";
}

std::string Message(const std::string& text) {
  return std::string(kMessageStart) + text;
}

// Native paths of the host system: /srv/x on POSIX, C:\x on Windows (where a name that
// starts with a separator is on the drive of the start directory).
std::string Absolute(const std::string& value, const std::string& start_directory) {
  if (IsAbsoluteHostPath(value))
    return value;
  // front() needs a non-empty value, which TakeFile has made sure of. Started in /srv/host,
  // "x.csv" falls through to the last line and becomes /srv/host/x.csv.
  if (value.front() == '/' || value.front() == '\\')
    return NativeRoot(start_directory) + value.substr(1);
  return start_directory + "/" + value;
}

std::string Normal(const std::string& path) {
  // Works on the text alone, so the file need not exist: /srv/a/../x.csv becomes /srv/x.csv.
  return std::filesystem::path(path).lexically_normal().string();
}

std::optional<FileIdentity> DirectoryIdentity(const std::string& path) {
  return FileIdentityOf(std::filesystem::path(path).parent_path().string());
}

// Both name one file: the same text, the same existing file, or the same name in the
// same directory (a file that does not exist yet).
bool SameFile(const std::string& a, const std::string& b) {
  if (Normal(a) == Normal(b))
    return true;
  const std::optional<FileIdentity> file_a = FileIdentityOf(a);
  const std::optional<FileIdentity> file_b = FileIdentityOf(b);
  // When both files have an identity it decides alone, however different the names look.
  if (file_a && file_b)
    return *file_a == *file_b;
  const std::filesystem::path leaf_a = std::filesystem::path(Normal(a)).filename();
  const std::filesystem::path leaf_b = std::filesystem::path(Normal(b)).filename();
  if (leaf_a != leaf_b)
    return false;
  const std::optional<FileIdentity> directory_a = DirectoryIdentity(Normal(a));
  // An unknown directory is no match; without the first test, two empty optionals would compare
  // equal.
  return directory_a && directory_a == DirectoryIdentity(Normal(b));
}

// The state of one parse. A Take method that returns false has set parsed.error. words and
// start_directory are borrowed from the caller, and seen holds views, so it is given the constant
// option names.
struct Parser {
  std::span<const std::string> words;
  const std::string& start_directory;
  ParsedArguments parsed;
  std::vector<std::string_view> seen;

  // The value of the option at words[i]: after "=" in the word, else the next word.
  std::optional<std::string> Value(std::size_t& i, std::optional<std::string_view> attached) {
    // An empty attached value still counts as given: "--csv=" yields "", which TakeFile refuses.
    if (attached)
      return std::string(*attached);
    // In "--csv --html x" the csv option has no value. A file name that starts with two dashes can
    // still be given after "=".
    if (i + 1 >= words.size() || words[i + 1].starts_with(kPrefix))
      return std::nullopt;
    // Moves the caller's index onto the value, so that ParseArguments does not take it as a word
    // of its own.
    return words[++i];
  }

  // Notes a name at its first use and sets the error at its second. It runs before Value, so a
  // repeat is reported as such even when its value is missing.
  bool Seen(std::string_view name) {
    for (const std::string_view earlier : seen) {
      if (earlier == name) {
        parsed.error = Message("--" + std::string(name) + " is given twice");
        return true;
      }
    }
    seen.push_back(name);
    return false;
  }

  bool TakeFile(const FileOption& option, const std::optional<std::string>& value) {
    if (!value || value->empty()) {
      parsed.error = Message("--" + std::string(option.name) + " needs a file name");
      return false;
    }
    if (value->back() == '/') {
      parsed.error = Message("--" + std::string(option.name) +
                             " needs a file name, not the directory " + Shown(*value));
      return false;
    }
    // Joined to an empty directory, "x.csv" would become "/x.csv", a file in the root.
    if (!IsAbsoluteHostPath(*value) && start_directory.empty()) {
      parsed.error = Message("--" + std::string(option.name) + " " + Shown(*value) +
                             ": the start directory is unknown, so a relative name has no place");
      return false;
    }
    const std::string path = Absolute(*value, start_directory);
    // Compares with the paths accepted so far; this option's own field is still empty, as Seen
    // refuses a repeat. "--csv out.txt --json ./out.txt" is refused here, since one output would
    // replace the other.
    for (const FileOption& other : kFileOptions) {
      const std::optional<std::string>& taken = parsed.options.*other.field;
      if (taken && SameFile(*taken, path)) {
        parsed.error = Message("--" + std::string(other.name) + " and --" +
                               std::string(option.name) + " name the same file " + Shown(path));
        return false;
      }
    }
    parsed.options.*option.field = path;
    return true;
  }

  bool TakeDays(const std::optional<std::string>& value) {
    // -1 stands for every bad value, so one message serves them all. "30d" stops before the end,
    // and a number too large for 32 bits gives an error. "-0" would parse as 0, hence the separate
    // test for the sign.
    std::int32_t days = -1;
    if (value && !value->empty()) {
      const char* end = value->data() + value->size();
      const auto [stop, error] = std::from_chars(value->data(), end, days);
      if (error != std::errc() || stop != end || (*value)[0] == '-')
        days = -1;
    }
    if (days < 0 || days > kMostDormantDays) {
      parsed.error = Message("--dormant-days takes a whole number from 0 to " +
                             std::to_string(kMostDormantDays) +
                             (value ? ", not " + Shown(*value) : std::string()));
      return false;
    }
    parsed.options.dormant_days = days;
    return true;
  }

  bool TakeFlag(bool& flag, std::string_view name, bool has_value) {
    if (has_value) {
      parsed.error = Message("--" + std::string(name) + " takes no value");
      return false;
    }
    flag = true;
    return true;
  }

  // One option word (and its value); false on a bad one, with the message set.
  bool TakeOption(std::size_t& i) {
    const std::string_view word(words[i]);
    std::string_view name = word.substr(kPrefix.size());
    std::optional<std::string_view> attached;
    // Split at the first "=", so "--csv=a=b" names the file "a=b".
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      attached = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    for (const FileOption& option : kFileOptions) {
      if (name == option.name)
        return !Seen(option.name) && TakeFile(option, Value(i, attached));
    }
    if (name == kDormantDays)
      return !Seen(kDormantDays) && TakeDays(Value(i, attached));
    // The two flags skip Seen, as setting one twice changes nothing.
    if (name == kHelp)
      return TakeFlag(parsed.options.help, kHelp, attached.has_value());
    if (name == kVersion)
      return TakeFlag(parsed.options.version, kVersion, attached.has_value());
#ifndef PEXOR_WITH_HISTORY
    // The table has no history row in this build, so without this test the option would be
    // reported as unknown.
    if (name == kHistory) {
      parsed.error = Message("--history is not available: this build has no run history");
      return false;
    }
#endif
    parsed.error = Message("unknown option " + Shown(word) + "; --help lists the options");
    return false;
  }
};

}  // namespace

// Only file options count: a line with just --dormant-days asks for no output.
bool ExtensionOptions::AnyOutput() const {
  for (const FileOption& option : kFileOptions) {
    if ((this->*option.field).has_value())
      return true;
  }
  return false;
}

std::span<const FileOption> FileOptions() {
  return kFileOptions;
}

ParsedArguments ParseArguments(std::span<const std::string> words,
                               const std::string& start_directory) {
  Parser parser{words, start_directory, {}, {}};
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A bare "--" is no option: it stays in the command line as before.
    if (!words[i].starts_with(kPrefix) || words[i] == kPrefix) {
      parser.parsed.words.push_back(words[i]);
      continue;
    }
    if (!parser.TakeOption(i)) {
      // Carries the message alone, so the caller gets no options or words from a line that was
      // only partly read.
      ParsedArguments failed;
      failed.error = parser.parsed.error;
      return failed;
    }
  }
  return parser.parsed;
}

std::string HelpText() {
  std::string text =
      "Usage: pexor NODE NETWORKID=N [/ECHOTAG] [/MINIMUMAGE | /AVERAGEAGE | /FLOW] [OPTION...]\n"
      "\n"
      "Writes the Message Flow report of the host in the current directory.\n"
      "\n"
      "  NODE          the node number, the first word\n"
      "  NETWORKID=N   the network the run works for (required)\n"
      "  /ECHOTAG      only the areas the network carries, under their echo tags\n"
      "  /MINIMUMAGE   order by minimum age, descending\n"
      "  /AVERAGEAGE   order by average age, descending\n"
      "  /FLOW         order by flow, descending\n"
      "                (without an ordering option: by area title)\n"
      "\n"
      "Options (anywhere on the line; FILE is a path of this system, relative to the\n"
      "start directory; each is also written --NAME=VALUE):\n";
  for (const FileOption& option : kFileOptions) {
    std::string left = "  --" + std::string(option.name) + " FILE";
    // Lines the descriptions up with the fixed lines below: "  --json FILE" has 13 characters and
    // gets 9 blanks. resize also cuts, so a name longer than 13 letters would lose the end of its
    // "FILE".
    left.resize(22, ' ');
    text += left + std::string(option.help) + "\n";
  }
  text +=
      "  --dormant-days N    an area is dormant when its newest post is more than N days\n"
      "                      old (0 to 36500, default 90)\n"
      "  --help              this text\n"
      "  --version           the program's name and version\n"
      "\n"
      "The files are written after a completed run, each replacing its earlier version\n"
      "at once. Exit status: 0 done, 1 a fatal condition or a bad option, 2 a file\n"
      "operation the system refused.\n";
  return text;
}

std::string VersionText() {
  return std::string(kProgramShortName) + " " + std::string(kProgramVersion) + "\n";
}

}  // namespace pexor
