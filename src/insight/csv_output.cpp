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

namespace {

// A host text's cell written at at; returns the end. plain: what IsPlainText says of it.
char* PutHostCell(char* at, std::string_view cp437, bool plain) {
  if (!plain)
    return PutText(at, CsvCell(IsPrintableAscii(cp437) ? std::string(cp437) : Cp437ToUtf8(cp437)));
  if (Disarmed(cp437))
    *at++ = '\'';
  return PutText(at, cp437);
}

}  // namespace

std::string CsvCell(std::string_view text) {
  std::string cell;
  AppendCsvCell(cell, text);
  return cell;
}

void CsvText(const RunSummary& summary, TextSink& sink) {
  OutputText& out = sink.text();
  out += kHeader;
  out += kRowEnd;
  for (const AreaResult& area : summary.areas) {
    const AreaStatistics& s = area.statistics;
    const AreaFigures& f = area.figures;
    // Laid out in one buffer and appended once: two texts as long as the record's fields,
    // quoted (3 bytes a byte at most), and the figures, which never need quoting; the
    // result holds no longer texts.
    char text[512];
    char* at = PutHostCell(text, area.file, f.plain_file);
    *at++ = ',';
    at = PutHostCell(at, area.title, f.plain_title);
    const auto whole = [&at](std::int64_t value) {
      *at++ = ',';
      at = WholeDigits(at, value);
    };
    const auto plain = [&at](std::string_view cell) {
      *at++ = ',';
      at = PutText(at, cell);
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
    whole(area.activity.undated);
    plain(f.dormant ? "true" : "false");
    at = PutText(at, kRowEnd);
    out.append(text, at);
    sink.Pause();
  }
}

std::string CsvText(const RunSummary& summary) {
  OutputText text;
  TextSink sink(text);
  CsvText(summary, sink);
  return std::string(text);
}

}  // namespace pexor
