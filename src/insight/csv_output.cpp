#include "insight/csv_output.hpp"

#include <algorithm>

#include "console/cp437.hpp"
#include "insight/output_text.hpp"
#include "report/area_line.hpp"

namespace pexor {

namespace {

constexpr std::string_view kRowEnd = "\r\n";
constexpr std::string_view kHeader =
    "file,title,posts,max_age,min_age,average_age,flow,posts_7d,posts_30d,newest,oldest,undated,"
    "dormant";

// A cell a spreadsheet would take for a formula.
bool Disarmed(std::string_view text) {
  return !text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos;
}

}  // namespace

void AppendCsvCell(std::string& out, std::string_view text) {
  const bool disarmed = Disarmed(text);
  // One pass without a call per byte, as find_first_of makes.
  const bool quoted = std::any_of(text.begin(), text.end(), [](char c) {
    return c == ',' || c == '"' || c == '\r' || c == '\n';
  });
  if (!quoted) {
    // Most cells: copied whole.
    if (disarmed)
      out += '\'';
    out += text;
    return;
  }
  out += '"';
  if (disarmed)
    out += '\'';
  for (const char c : text) {
    out += c;
    if (c == '"')
      out += '"';
  }
  out += '"';
}

std::string CsvCell(std::string_view text) {
  std::string cell;
  AppendCsvCell(cell, text);
  return cell;
}

void CsvText(const RunSummary& summary, std::string& out) {
  out.clear();
  out.reserve(kHeader.size() + summary.areas.size() * 128);
  out += kHeader;
  out += kRowEnd;
  for (const AreaResult& area : summary.areas) {
    const AreaStatistics& s = area.statistics;
    const AreaActivity& a = area.activity;
    const AreaFigures& f = area.figures;
    const auto host_text = [&out](std::string_view cp437) {
      if (IsPlainText(cp437) && !Disarmed(cp437))
        out += cp437;
      else if (IsPrintableAscii(cp437))
        AppendCsvCell(out, cp437);
      else
        AppendCsvCell(out, Cp437ToUtf8(cp437));
    };
    host_text(area.file);
    out += ',';
    host_text(area.title);
    // The figures never need quoting: laid out in one buffer, appended once.
    char text[256];
    char* at = text;
    const auto whole = [&at](std::int64_t value) {
      *at++ = ',';
      at = WholeDigits(at, value);
    };
    const auto plain = [&at](std::string_view cell) {
      *at++ = ',';
      at += cell.copy(at, cell.size());
    };
    whole(s.Posts);
    whole(s.MaxAge);
    whole(s.MinAge);
    plain(f.average_age.shown);
    plain(f.flow.shown);
    whole(f.posts_7d);
    whole(f.posts_30d);
    plain(f.newest.View());
    plain(f.oldest.View());
    whole(a.undated);
    plain(f.dormant ? "true" : "false");
    at += kRowEnd.copy(at, kRowEnd.size());
    out.append(text, at);
  }
}

std::string CsvText(const RunSummary& summary) {
  std::string text;
  CsvText(summary, text);
  return text;
}

}  // namespace pexor
