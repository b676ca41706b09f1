#include "insight/csv_output.hpp"

#include "console/cp437.hpp"
#include "insight/output_text.hpp"
#include "report/area_line.hpp"

namespace pexor {

namespace {

constexpr std::string_view kRowEnd = "\r\n";
constexpr std::string_view kHeader =
    "file,title,posts,max_age,min_age,average_age,flow,posts_7d,posts_30d,newest,oldest,undated,"
    "dormant";

// One row, cell by cell; the row end is CR LF.
class CsvRow {
 public:
  explicit CsvRow(std::string& out) : out_(out) {}
  ~CsvRow() { out_ += kRowEnd; }
  CsvRow(const CsvRow&) = delete;
  CsvRow& operator=(const CsvRow&) = delete;

  CsvRow& Text(std::string_view text) {
    Separate();
    AppendCsvCell(out_, text);
    return *this;
  }
  // Numbers and dates never need quoting.
  CsvRow& Whole(std::int64_t value) {
    Separate();
    AppendWhole(out_, value);
    return *this;
  }
  CsvRow& Plain(std::string_view text) {
    Separate();
    out_ += text;
    return *this;
  }
  CsvRow& DateOrEmpty(std::int64_t dated, std::int32_t day_number) {
    Separate();
    if (dated > 0)
      AppendIsoDate(out_, day_number);
    return *this;
  }

 private:
  void Separate() {
    if (!first_)
      out_ += ',';
    first_ = false;
  }
  std::string& out_;
  bool first_ = true;
};

}  // namespace

void AppendCsvCell(std::string& out, std::string_view text) {
  const bool disarmed =
      !text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos;
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos;
  if (quoted)
    out += '"';
  if (disarmed)
    out += '\'';
  for (const char c : text) {
    out += c;
    if (quoted && c == '"')
      out += '"';
  }
  if (quoted)
    out += '"';
}

std::string CsvCell(std::string_view text) {
  std::string cell;
  AppendCsvCell(cell, text);
  return cell;
}

std::string CsvText(const RunSummary& summary) {
  std::string out;
  out.reserve(kHeader.size() + summary.areas.size() * 128);
  out += kHeader;
  out += kRowEnd;
  for (const AreaResult& area : summary.areas) {
    const AreaStatistics& s = area.statistics;
    const AreaActivity& a = area.activity;
    CsvRow(out)
        .Text(Cp437ToUtf8(area.file))
        .Text(Cp437ToUtf8(area.title))
        .Whole(s.Posts)
        .Whole(s.MaxAge)
        .Whole(s.MinAge)
        .Plain(OneDecimal(s.AverageAge))
        .Plain(OneDecimal(s.Flow))
        .Whole(a.PostsWithin(7))
        .Whole(a.PostsWithin(kActivityDays))
        .DateOrEmpty(a.dated, a.newest_day)
        .DateOrEmpty(a.dated, a.oldest_day)
        .Whole(a.undated)
        .Plain(a.Dormant(summary.dormant_days) ? "true" : "false");
  }
  return out;
}

}  // namespace pexor
