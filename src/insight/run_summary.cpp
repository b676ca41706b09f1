/*
 * Gathers the run-wide facts of a summary, adds areas into its totals one at a time, and formats
 * its time stamp. SummaryHead leaves the totals at zero, and AddToTotals then raises them in
 * place, in whatever order the areas come.
 */
#include "insight/run_summary.hpp"

#include <cstdio>
#include <cstdlib>

#include "host/command_options.hpp"
#include "report/finish_report.hpp"

namespace pexor {

namespace {

// Column 60, for example, gives average_age; a column without a case counts as title.
std::string OrderName(const ReportOrder& order) {
  switch (order.SortKeyColumn) {
    case 51:
      return "minimum_age";
    case 60:
      return "average_age";
    case 71:
      return "flow";
    default:
      return "title";
  }
}

}  // namespace

// Reads area.figures, so these must be worked out first; an area passed twice counts twice.
void AddToTotals(ActivityTotals& totals, const AreaResult& area) {
  ++totals.areas;
  totals.posts += area.statistics.Posts;
  totals.posts_7d += area.figures.posts_7d;
  totals.posts_30d += area.figures.posts_30d;
  totals.undated += area.activity.undated;
  totals.dormant += area.figures.dormant ? 1 : 0;
  for (std::size_t k = 0; k < totals.daily_posts.size(); ++k)
    totals.daily_posts[k] += area.activity.daily_posts[k];
}

RunSummary SummaryHead(const Run& run, std::int32_t dormant_days, const ZonedDateTime& generated) {
  RunSummary summary;
  summary.program = run.identity.short_name;
  summary.version = run.identity.version;
  summary.title = run.identity.title;
  summary.generated = generated;
  summary.node = NodeNumberOf(run.command_line);
  summary.network_id = run.network_id;
  summary.network_name = NetworkTitleName(run.network_table.Entry(run.network_id));
  summary.echo_tags = run.echo_tag_mode;
  summary.order = OrderName(ReportOrderOf(run.command_line));
  summary.dormant_days = dormant_days;
  return summary;
}

std::string IsoDateTime(const ZonedDateTime& when) {
  const LocalDateTime& t = when.local;
  // The sign is printed apart, so the parts come from the absolute value: -12600 seconds is 210
  // minutes, written -03:30. Seconds short of a minute are dropped.
  const std::int32_t offset_minutes = std::abs(when.utc_offset_seconds) / 60;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, when.utc_offset_seconds < 0 ? '-' : '+',
                offset_minutes / 60, offset_minutes % 60);
  return text;
}

}  // namespace pexor
