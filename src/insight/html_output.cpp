/*
 * Writes the run summary as one HTML page straight into the sink's text, from the head to the
 * closing tag, so the order of the appends is the order of the page. The head and style constants
 * are two halves of one head element with the title put between them, and the script comes after
 * the table it works on. Each area's row is first laid out in a stack buffer, then appended whole,
 * and the sink gets a pause after it. Column table, row cells, style classes and script depend on
 * one another: they share cell positions, class names and data attributes.
 */
#include "insight/html_output.hpp"

#include <charconv>
#include <string_view>

#include "host/area_record.hpp"
#include "insight/html_charts.hpp"
#include "insight/html_text.hpp"
#include "insight/output_text.hpp"
#include "report/area_line.hpp"

namespace pexor {

namespace {

// An upper limit: with only four areas that have posts in the last 30 days, the chart has four
// bars.
constexpr std::size_t kBusiestShown = 10;

// The head element stays open here. The content policy refuses everything but inline style, inline
// script and data: images, so a style sheet, font or script loaded by address would not work on
// this page. The empty data: icon keeps browsers from asking for a favicon.
constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:">
<meta name="color-scheme" content="light dark">
<link rel="icon" href="data:,">
)";

// Closes the head that kHead opened, so the title must be written before it. The first column
// keeps its white space, since runs of blanks in an area title would otherwise collapse into one.
constexpr std::string_view kStyle = R"(<style>
:root { --fg: #1b1f24; --bg: #fdfdfc; --muted: #5d6670; --line: #d5d9de; --bar: #2f6fae; --dormant: #9a3b2a; }
@media (prefers-color-scheme: dark) {
  :root { --fg: #e3e6ea; --bg: #15181c; --muted: #9aa3ad; --line: #343a42; --bar: #6ea8e0; --dormant: #e48a74; }
}
body { margin: 0 auto; max-width: 72rem; padding: 1rem; font: 15px/1.4 system-ui, sans-serif; color: var(--fg); background: var(--bg); }
h1 { font-size: 1.4rem; margin: 0 0 .25rem; }
h2 { font-size: 1.1rem; margin: 1.5rem 0 .5rem; }
.meta { color: var(--muted); margin: 0; }
.totals { display: flex; flex-wrap: wrap; gap: .5rem 2rem; margin: 1rem 0; padding: 0; list-style: none; }
.totals b { display: block; font-size: 1.3rem; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; font-variant-numeric: tabular-nums; }
th, td { padding: .3rem .5rem; border-bottom: 1px solid var(--line); text-align: right; white-space: nowrap; }
th:first-child, td:first-child { text-align: left; white-space: pre; font-family: ui-monospace, monospace; }
th { font-weight: 600; vertical-align: bottom; }
th button { font: inherit; color: inherit; background: none; border: 0; padding: 0; cursor: pointer; text-decoration: underline dotted; }
th[aria-sort=ascending] button::after { content: " \25B2"; }
th[aria-sort=descending] button::after { content: " \25BC"; }
tr.dormant td { color: var(--dormant); }
.tag { font-size: .8em; border: 1px solid currentColor; border-radius: .3em; padding: 0 .3em; margin-left: .4em; font-family: system-ui, sans-serif; }
svg.spark { vertical-align: middle; }
svg.spark path { fill: none; stroke: var(--bar); stroke-width: 1.5; }
svg.chart { width: 100%; max-width: 40rem; height: auto; }
svg.chart rect { fill: var(--bar); }
svg.chart text { fill: var(--fg); font: 12px ui-monospace, monospace; }
svg.chart text.label { text-anchor: end; }
@media print {
  body { max-width: none; color: #000; background: #fff; }
  .scroll { overflow: visible; }
  th button { text-decoration: none; }
}
</style>
</head>
)";

// Sorts the rows by the column whose header is clicked, again to reverse; ties keep
// the report's order. Without it the table stays as the report orders it.
constexpr std::string_view kScript = R"(<script>
(function () {
  var table = document.getElementById('areas');
  // A cell's sort value, where it is not what the cell shows.
  function key(cell) { return cell.dataset.v !== undefined ? cell.dataset.v : cell.textContent; }
  var heads = table.tHead.rows[0].cells;
  Array.prototype.forEach.call(heads, function (th) {
    if (!th.dataset.kind) return;
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = th.textContent;
    th.textContent = '';
    th.appendChild(button);
    button.addEventListener('click', function () {
      var body = table.tBodies[0];
      var rows = Array.prototype.slice.call(body.rows);
      var column = th.cellIndex;
      var number = th.dataset.kind === 'number';
      var up = th.getAttribute('aria-sort') !== 'ascending';
      rows.sort(function (a, b) {
        var x = key(a.cells[column]), y = key(b.cells[column]);
        var order = number ? x - y : (x < y ? -1 : x > y ? 1 : 0);
        return (up ? order : -order) || a.dataset.i - b.dataset.i;
      });
      Array.prototype.forEach.call(heads, function (h) { h.removeAttribute('aria-sort'); });
      th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
      rows.forEach(function (row) { body.appendChild(row); });
    });
  });
})();
</script>
)";

struct Column {
  std::string_view heading;
  // Becomes the header's data-kind; the script gives a sort button only to headers that have one.
  std::string_view kind;  // "number", "text" or empty (not sortable)
};

// The order must match the cells AppendAreaRow writes: the script takes the clicked header's index
// and reads the cell at that index in each row.
constexpr Column kColumns[] = {
    {"Message or File Area", "text"},
    {"Posts", "number"},
    {"Max Age", "number"},
    {"Min Age", "number"},
    {"Average", "number"},
    {"Flow", "number"},
    {"7 days", "number"},
    {"30 days", "number"},
    {"Newest post", "text"},
    {"Last 30 days", ""},
};

// There is no data-v here, so the script sorts by the digits shown. It subtracts them as numbers,
// which digit grouping or a unit in the cell would break.
char* PutNumberCell(char* at, std::int64_t value) {
  at = PutText(at, "<td>");
  at = WholeDigits(at, value);
  return PutText(at, "</td>");
}

// The exact single-precision value sorts; the report's rounding shows.
char* PutRealCell(char* at, const RealTexts& value) {
  at = PutText(at, "<td data-v=\"");
  at = PutText(at, value.exact.View());
  at = PutText(at, "\">");
  at = PutText(at, value.shown);
  return PutText(at, "</td>");
}

// index is the area's place in the report and becomes data-i, which the script uses to order rows
// that tie in either direction.
void AppendAreaRow(OutputText& out, const AreaResult& area, std::size_t index) {
  const AreaStatistics& s = area.statistics;
  const AreaFigures& f = area.figures;
  // Laid out in one buffer and appended once: a page has thousands of rows. The title
  // and the figures fit in 1024 bytes.
  static_assert(kAreaTitleWidth * kHtmlBytesPerHostByte <= 512);
  // The calls below are given a position but no end, so nothing stops them at the end of the
  // buffer. A new column or a longer fixed text has to be counted against the 1024 bytes; the
  // sparkline has its own room.
  char text[1024 + kSparklineRoom];
  char* at = PutText(text, "<tr data-i=\"");
  at = WholeDigits(at, static_cast<std::int64_t>(index));
  at = f.dormant ? PutText(at, "\" class=\"dormant\"><td>") : PutText(at, "\"><td>");
  // When plain_title is true the title is copied without escaping, so the flag must have been
  // worked out from this same title.
  at = PutHtmlHostText(at, area.title, f.plain_title);
  at = PutText(at, "</td>");
  at = PutNumberCell(at, s.Posts);
  at = PutNumberCell(at, s.MaxAge);
  at = PutNumberCell(at, s.MinAge);
  at = PutRealCell(at, f.average_age);
  at = PutRealCell(at, f.flow);
  at = PutNumberCell(at, f.posts_7d);
  at = PutNumberCell(at, f.posts_30d);
  // Without a newest post data-v is present but empty, and the script takes it as the key, so such
  // areas come first in ascending order. Sorting by the shown text would use "none", and would
  // also mix the dormant tag into the key.
  at = PutText(at, "<td data-v=\"");
  at = PutText(at, f.newest.View());
  at = PutText(at, "\">");
  at = f.newest.Empty() ? PutText(at, "none") : PutText(at, f.newest.View());
  if (f.dormant)
    at = PutText(at, "<span class=\"tag\">dormant</span>");
  at = PutText(at, "</td><td>");
  // Each line is scaled to the area's own busiest day, so heights do not compare between rows.
  // With a maximum of 8, a day of 4 posts lies at 18 - (4 * 16 + 4) / 8 = 10, and so does a day of
  // 50 where the maximum is 100.
  at = SparklineSvg(at, area.activity.daily_posts);
  at = PutText(at, "</td></tr>\n");
  out.append(text, at);
}

// The label goes in unescaped, so it has to be fixed text and not host text.
std::string Total(std::string_view label, std::int64_t value) {
  return "<li><b>" + std::to_string(value) + "</b>" + std::string(label) + "</li>";
}

}  // namespace

void HtmlPage(const RunSummary& summary, TextSink& sink) {
  OutputText& page = sink.text();
  // Escaped once here, then used for both the title element and the heading.
  const std::string title = HtmlHostText(summary.title);
  const std::string generated = IsoDateTime(summary.generated);
  const ActivityTotals& t = summary.totals;
  page += kHead;
  page += "<title>" + title + "</title>\n";
  page += kStyle;
  page += "<body>\n<header>\n<h1>" + title +
          "</h1>\n<p class=\"meta\">Generated <time datetime=\"" + generated + "\">" + generated +
          "</time> on node " + std::to_string(summary.node) + ", network " +
          std::to_string(summary.network_id);
  if (!summary.network_name.empty())
    page += " (" + HtmlHostText(summary.network_name) + ")";
  page += ". Dormant: no post in the last " + std::to_string(summary.dormant_days) +
          " days.</p>\n</header>\n<ul class=\"totals\">";
  page += Total("areas", t.areas) + Total("posts", t.posts) +
          Total("in the last 7 days", t.posts_7d) + Total("in the last 30 days", t.posts_30d) +
          Total("dormant areas", t.dormant);
  page += "<li>";
  AppendSparklineSvg(page, t.daily_posts);
  page += "</li></ul>\n";

  // The chart ranks the areas on its own and leaves the table's order alone. It is empty when no
  // area has a post in those days, and a sentence takes its place.
  const std::string busiest = BusiestAreasSvg(summary.areas, kBusiestShown);
  page += "<h2>Busiest areas, last 30 days</h2>\n";
  page += busiest.empty() ? "<p>No posts in the last 30 days.</p>\n" : busiest + "\n";

  page += "<h2>All areas</h2>\n<div class=\"scroll\">\n<table id=\"areas\">\n<thead><tr>";
  for (const Column& column : kColumns) {
    page += column.kind.empty() ? std::string("<th>")
                                : "<th data-kind=\"" + std::string(column.kind) + "\">";
    page += std::string(column.heading) + "</th>";
  }
  page += "</tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < summary.areas.size(); ++i) {
    AppendAreaRow(page, summary.areas[i], i);
    // Pausing between rows means that the text so far ends with a complete row.
    sink.Pause();
  }
  page += "</tbody>\n</table>\n</div>\n";
  // The script runs as soon as it is read and looks up the table by its id, so it must stay below
  // the table.
  page += kScript;
  page += "</body>\n</html>\n";
}

// Runs the same writer on a local text, so both forms give the same page; this one holds all of it
// in memory.
std::string HtmlPage(const RunSummary& summary) {
  OutputText text;
  TextSink sink(text);
  HtmlPage(summary, sink);
  return std::string(text);
}

}  // namespace pexor
