/*
 * Turns the words of the viewer's command line into a HistoryOptions, or into the message for the
 * first word found wrong. One pass from left to right collects plain words as files and hands each
 * option that needs a value to Apply, which checks and stores it. Checks across several words,
 * such as the number of files or two outputs naming one file, wait until the pass is over, so a
 * bad option is reported before them.
 */
#include "history/history_options.hpp"

#include <charconv>
#include <filesystem>

#include "common/text.hpp"
#include "history/iso_day.hpp"
#include "history/weekly_summary.hpp"

namespace pexor {

namespace {

namespace fs = std::filesystem;

// The whole text must be the number: from_chars skips no blanks and stops at the first odd
// character, so "12x" fails on stop != end. A number too large for long long sets error. Both
// bounds are inclusive.
std::optional<long long> WholeNumber(const std::string& text, long long low, long long high) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
    return std::nullopt;
  return value;
}

// Works on the text alone, so ".." is folded without asking the disk and the file need not exist.
// An absolute path replaces start_dir when joined with /.
std::string Absolute(const std::string& path, const std::string& start_dir) {
  return (fs::path(start_dir) / path).lexically_normal().string();
}

// A host directory as runs record it: absolute, links resolved where it exists.
std::string HostDirectory(const std::string& dir, const std::string& start_dir) {
  std::error_code error;
  fs::path path = fs::weakly_canonical(fs::path(start_dir) / dir, error);
  if (error)
    path = fs::path(Absolute(dir, start_dir));
  std::string text = path.string();
  // The host is matched as plain text in SQL, so "/bbs/" and "/bbs" would differ. The size test
  // keeps the root "/" from becoming empty.
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  return text;
}

// Applies one option and its value; an error message, or empty.
std::string Apply(HistoryOptions& options, const std::string& name, const std::string& value,
                  const std::string& start_dir) {
  if (value.empty())
    return "option --" + name + " needs a value";
  if (name == "weeks") {
    const auto weeks = WholeNumber(value, 1, kMostWeeks);
    if (!weeks)
      return "--weeks takes a whole number from 1 to " + std::to_string(kMostWeeks) + ": " + value;
    options.weeks = static_cast<int>(*weeks);
  } else if (name == "network") {
    const auto network = WholeNumber(value, -32768, 32767);
    if (!network)
      return "--network takes a network number from -32768 to 32767: " + value;
    options.filter.network = *network;
  } else if (name == "host") {
    options.filter.host = HostDirectory(value, start_dir);
  } else if (name == "area") {
    options.filter.area = UpperAscii(value);
  } else if (name == "since") {
    if (!ParseIsoDay(value))
      return "--since takes a date as YYYY-MM-DD: " + value;
    // The parse only checks the date. The text itself is kept, because the query compares days as
    // text.
    options.filter.since = value;
  } else if (name == "csv") {
    options.csv = Absolute(value, start_dir);
  } else {
    // Only "html" can get here, as ParseHistoryOptions lets through just the names in TakesValue.
    // A name added there needs its own branch above.
    options.html = Absolute(value, start_dir);
  }
  return {};
}

bool TakesValue(const std::string& name) {
  for (const char* known : {"weeks", "network", "host", "area", "since", "csv", "html"}) {
    if (name == known)
      return true;
  }
  return false;
}

}  // namespace

std::variant<HistoryOptions, std::string> ParseHistoryOptions(const std::vector<std::string>& words,
                                                              const std::string& start_dir) {
  HistoryOptions options;
  std::vector<std::string> files;
  std::vector<std::string> seen;
  bool options_end = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (options_end || word.rfind("--", 0) != 0) {
      files.push_back(word);
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    // For "--weeks=8" the sign is at 7, so the name is the 5 characters from 2. Without a sign,
    // npos as the length takes the rest of the word.
    const std::string name = word.substr(2, equals == std::string::npos ? equals : equals - 2);
    for (const std::string& earlier : seen) {
      if (earlier == name)
        return "option --" + name + " is given twice";
    }
    seen.push_back(name);
    if (name == "help" || name == "version") {
      if (equals != std::string::npos)
        return "option --" + name + " takes no value";
      (name == "help" ? options.help : options.version) = true;
      continue;
    }
    if (!TakesValue(name))
      return "unknown option " + word.substr(0, equals);
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // The next word is taken whatever it looks like, and the increment keeps the loop from
      // reading it again. With no next word the value stays empty and Apply reports it.
      value = words[++i];
    }
    if (std::string error = Apply(options, name, value, start_dir); !error.empty())
      return error;
  }
  // Help and version need no database, so they return before the files are counted; database is
  // then empty.
  if (options.help || options.version)
    return options;
  if (files.empty())
    return std::string("name the history database: pexor-history FILE [options]");
  if (files.size() > 1)
    return "one history database only: " + files[1];
  options.database = Absolute(files.front(), start_dir);
  // Two absent optionals compare equal, hence the test that csv is set. Below, an absent one never
  // equals the database's string.
  if (options.csv && options.csv == options.html)
    return "--csv and --html name the same file: " + *options.csv;
  if (options.csv == options.database || options.html == options.database)
    return "an output names the history database itself: " + options.database;
  return options;
}

}  // namespace pexor
