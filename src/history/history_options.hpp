// The viewer's command line.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "history/history_reader.hpp"

namespace pexor {

struct HistoryOptions {
  std::string database;  // absolute
  std::optional<int> weeks;
  HistoryFilter filter;
  std::optional<std::string> csv;  // absolute
  std::optional<std::string> html;
  bool help = false;
  bool version = false;
};

// The words after the program name; relative paths against start_dir. A bad word
// gives its message instead.
std::variant<HistoryOptions, std::string> ParseHistoryOptions(const std::vector<std::string>& words,
                                                              const std::string& start_dir);

}  // namespace pexor
