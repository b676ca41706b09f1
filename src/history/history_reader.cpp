/*
 * Answers the viewer's questions with one fixed SQL statement each, run on a database opened
 * read-only. Methods prepare their statement, bind the filter to its numbered parameters and copy
 * the rows out, so no result depends on an open query. Runs and area names come from runs and
 * run_areas, while the daily figures come from daily_posts.
 */
#include "history/history_reader.hpp"

#include "history/history_schema.hpp"

namespace pexor {

namespace {

constexpr int kReaderBusyTimeoutMs = 10000;

// A NULL parameter makes its condition true for every row, so one statement serves with and
// without the filter. The latest run is the one with the highest id, not the latest day.
constexpr const char* kLatestHost =
    "SELECT host FROM runs WHERE (?1 IS NULL OR network_id = ?1) ORDER BY id DESC LIMIT 1";
constexpr const char* kLastDay =
    "SELECT max(day) FROM runs WHERE host = ?1 AND (?2 IS NULL OR network_id = ?2)";
constexpr const char* kFirstDay = "SELECT min(day) FROM runs WHERE host = ?1";
constexpr const char* kNetworkName =
    "SELECT network_name FROM runs WHERE host = ?1 AND network_id = ?2 ORDER BY id DESC LIMIT 1";
// SQLite takes the bare columns of a max() group from the row holding the maximum:
// the file and title of each area's latest run.
constexpr const char* kAreas =
    "SELECT r.host, a.area, a.file, a.title, max(a.run_id) FROM run_areas a"
    " JOIN runs r ON r.id = a.run_id"
    " WHERE (?1 IS NULL OR r.host = ?1) AND (?2 IS NULL OR r.network_id = ?2)"
    " AND (?3 IS NULL OR a.area = ?3)"
    " GROUP BY r.host, a.area ORDER BY r.host, a.area";
// Days are YYYY-MM-DD text, whose alphabetical order is the order of the calendar. Both ends are
// inclusive. The table has no network column, so the filter's network plays no part here.
constexpr const char* kCounts =
    "SELECT host, area, day, posts FROM daily_posts"
    " WHERE (?1 IS NULL OR host = ?1) AND (?2 IS NULL OR area = ?2)"
    " AND (?3 IS NULL OR day >= ?3) AND (?4 IS NULL OR day <= ?4)"
    " ORDER BY host, area, day";

}  // namespace

HistoryReader::HistoryReader(const std::string& file) : db_(file, OpenMode::kReadOnly) {
  // A run recording under the rollback journal holds the file for a moment.
  db_.SetBusyTimeout(kReaderBusyTimeoutMs);
  // Reads the file for the first time, so the busy timeout has to be set before it.
  CheckHistorySchema(db_);
}

std::optional<std::string> HistoryReader::LatestHost(std::optional<std::int64_t> network) {
  Statement query(db_, kLatestHost);
  query.Bind(1, network);
  if (!query.Step())
    return std::nullopt;
  return query.Text(0);
}

std::optional<std::string> HistoryReader::LastDay(const std::string& host,
                                                  std::optional<std::int64_t> network) {
  Statement query(db_, kLastDay);
  query.Bind(1, std::string_view(host)).Bind(2, network);
  // max() without GROUP BY yields one row even when no run matches, holding NULL. The null test is
  // therefore what detects a host without runs; FirstDay does the same for min().
  if (!query.Step() || query.IsNull(0))
    return std::nullopt;
  return query.Text(0);
}

std::optional<std::string> HistoryReader::FirstDay(const std::string& host) {
  Statement query(db_, kFirstDay);
  query.Bind(1, std::string_view(host));
  if (!query.Step() || query.IsNull(0))
    return std::nullopt;
  return query.Text(0);
}

std::string HistoryReader::NetworkName(const std::string& host, std::int64_t network) {
  Statement query(db_, kNetworkName);
  query.Bind(1, std::string_view(host)).Bind(2, network);
  // Without a matching run the name is empty, which HistoryPage takes as no name to show.
  return query.Step() ? query.Text(0) : std::string();
}

std::vector<HistoryAreaName> HistoryReader::Areas(const HistoryFilter& filter) {
  Statement query(db_, kAreas);
  query.Bind(1, filter.host).Bind(2, filter.network).Bind(3, filter.area);
  std::vector<HistoryAreaName> areas;
  while (query.Step())
    areas.push_back({query.Text(0), query.Text(1), query.Text(2), query.Text(3)});
  return areas;
}

std::vector<DailyCount> HistoryReader::Counts(const HistoryFilter& filter,
                                              const std::optional<std::string>& until) {
  Statement query(db_, kCounts);
  // The order follows the numbers in kCounts, which differ from those in kAreas: there ?2 is the
  // network, here it is the area.
  query.Bind(1, filter.host).Bind(2, filter.area).Bind(3, filter.since).Bind(4, until);
  std::vector<DailyCount> counts;
  while (query.Step())
    counts.push_back({query.Text(0), query.Text(1), query.Text(2), query.Integer(3)});
  return counts;
}

}  // namespace pexor
