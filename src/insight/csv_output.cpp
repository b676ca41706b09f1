#include "insight/csv_output.hpp"

#include <vector>

#include "console/cp437.hpp"
#include "report/area_line.hpp"

namespace pexor {

namespace {

constexpr std::string_view kRowEnd = "\r\n";
constexpr std::string_view kHeader =
    "file,title,posts,max_age,min_age,average_age,flow,posts_7d,posts_30d,newest,oldest,undated,"
    "dormant";

void AppendRow(std::string& out, const std::vector<std::string>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0)
      out += ',';
    out += CsvCell(cells[i]);
  }
  out += kRowEnd;
}

std::string DateOrEmpty(std::int64_t dated, std::int32_t day_number) {
  return dated > 0 ? IsoDateOfDayNumber(day_number) : std::string();
}

}  // namespace

std::string CsvCell(std::string_view text) {
  std::string cell;
  if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
    cell += '\'';
  cell += text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos)
    return cell;
  std::string quoted = "\"";
  for (const char c : cell) {
    quoted += c;
    if (c == '"')
      quoted += '"';
  }
  return quoted + "\"";
}

std::string CsvText(const RunSummary& summary) {
  std::string out(kHeader);
  out += kRowEnd;
  for (const AreaResult& area : summary.areas) {
    const AreaStatistics& s = area.statistics;
    const AreaActivity& a = area.activity;
    AppendRow(out, {Cp437ToUtf8(area.file), Cp437ToUtf8(area.title), std::to_string(s.Posts),
                    std::to_string(s.MaxAge), std::to_string(s.MinAge), OneDecimal(s.AverageAge),
                    OneDecimal(s.Flow), std::to_string(a.PostsWithin(7)),
                    std::to_string(a.PostsWithin(kActivityDays)),
                    DateOrEmpty(a.dated, a.newest_day), DateOrEmpty(a.dated, a.oldest_day),
                    std::to_string(a.undated), a.Dormant(summary.dormant_days) ? "true" : "false"});
  }
  return out;
}

}  // namespace pexor
