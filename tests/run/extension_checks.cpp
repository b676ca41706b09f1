/*
 * Turns what a run leaves behind into values that tests can compare. The functions share no state,
 * and each takes its whole input at once. A report without its heading, or CSV that breaks off or
 * has stray quotes, raises an exception instead of giving half-read data. Report figures stay
 * text, so the printed digits themselves are compared, and OneDecimalOf brings a JSON real to that
 * same printed form.
 */
#include "run/extension_checks.hpp"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace pexor::testing {

namespace {

constexpr std::string_view kHeading = "Message or File Area ";

std::string Trimmed(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

std::vector<ReportColumns> ReportColumnsOf(const std::string& report) {
  std::size_t start = report.find(kHeading);
  if (start == std::string::npos)
    throw std::runtime_error("no column heading in the report");
  start = report.find("\r\n", start) + 2;
  std::vector<ReportColumns> lines;
  for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = report.substr(start, end - start);
    if (line.empty())
      break;
    ReportColumns columns;
    columns.title = Trimmed(line.substr(0, 32));
    // substr(32) throws on a line shorter than 32 bytes; such a line gives a title and five empty
    // figures.
    std::istringstream figures(line.size() > 32 ? line.substr(32) : std::string());
    figures >> columns.posts >> columns.max_age >> columns.min_age >> columns.average_age >>
        columns.flow;
    lines.push_back(columns);
  }
  return lines;
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Tested before the closing quote, since a doubled quote stands for one quote inside the
      // cell and the extra step skips its second half.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"' && cell.empty()) {
      quoted = true;
    } else if (c == ',') {
      row.push_back(cell);
      cell.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row.push_back(cell);
      cell.clear();
      rows.push_back(row);
      row.clear();
      ++i;
    } else {
      if (c == '"' || c == '\r' || c == '\n')
        throw std::runtime_error("a bare quote or line end inside an unquoted CSV cell");
      cell += c;
    }
  }
  // The last row needs its CR LF too. Empty text passes and gives no rows.
  if (quoted || !cell.empty() || !row.empty())
    throw std::runtime_error("CSV does not end with a whole row");
  return rows;
}

nlohmann::json ReadJson(const fs::path& path) {
  return nlohmann::json::parse(ReadBytes(path));
}

std::string OneDecimalOf(const nlohmann::json& real) {
  char text[64];
  // Narrowing to float first can change the digit: 0.15 prints as 0.1 from a double but as 0.2
  // from the nearest float.
  std::snprintf(text, sizeof text, "%.1f",
                static_cast<double>(static_cast<float>(real.get<double>())));
  return text;
}

std::vector<std::string> TemporaryFilesIn(const fs::path& dir) {
  std::vector<std::string> found;
  for (const std::string& name : ListDirectory(dir)) {
    if (name.ends_with(".tmp"))
      found.push_back(name);
  }
  return found;
}

}  // namespace pexor::testing
