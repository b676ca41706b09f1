/*
 * Turns a finished run's summary into a HistoryRecord and stores it in the history database when
 * the options name one. RecordHistory first refuses a file the run itself uses, then builds the
 * record with HistoryRecordOf and passes it to RecordRunHere. The names and titles of areas and
 * the network's name are converted from code page 437 to UTF-8 on the way.
 */
#include "history/record_history.hpp"

#include <filesystem>

#include "common/dates.hpp"
#include "console/cp437.hpp"
#include "history/record_run.hpp"
#include "history/sqlite_database.hpp"
#include "insight/run_files.hpp"

namespace pexor {

namespace {

constexpr std::string_view kRecord = "record the run in";
constexpr std::string_view kRunFileReason = "it is a file this run reads or writes";

// The key every node of a host shares: absolute, links resolved.
std::string HostKey(const std::string& start_directory) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(start_directory, error);
  // When the path can't be resolved the directory is used as given, so the run is still recorded.
  return error ? start_directory : canonical.string();
}

HistoryArea AreaOf(const AreaResult& result, std::int32_t run_today, std::int32_t dormant_days) {
  const AreaActivity& activity = result.activity;
  HistoryArea area;
  area.file = Cp437ToUtf8(result.file);
  area.title = Cp437ToUtf8(result.title);
  area.posts = result.statistics.Posts;
  area.max_age = result.statistics.MaxAge;
  area.min_age = result.statistics.MinAge;
  area.average_age = result.statistics.AverageAge;
  area.flow = result.statistics.Flow;
  // A base scanned before midnight counted its ages against the day before.
  const std::int32_t shift =
      activity.today > 0 && activity.today < run_today ? run_today - activity.today : 0;
  // Moves each count to its age on the run's day. With a shift of 1, posts of age 0 go to index 1,
  // index 0 stays zero and the oldest count drops off the end.
  for (std::size_t k = 0; k + shift < area.daily_posts.size(); ++k)
    area.daily_posts[k + shift] = activity.daily_posts[k];
  area.posts_7d = activity.PostsWithin(7);
  area.posts_30d = activity.PostsWithin(kActivityDays);
  // Without dated posts there is no newest or oldest day, and both stay absent; their columns
  // allow NULL.
  if (activity.dated > 0) {
    area.newest = IsoDateOfDayNumber(activity.newest_day);
    area.oldest = IsoDateOfDayNumber(activity.oldest_day);
  }
  area.undated = activity.undated;
  area.dormant = activity.Dormant(dormant_days);
  return area;
}

}  // namespace

HistoryRecord HistoryRecordOf(const RunSummary& summary, const std::string& host) {
  // The same day number becomes the run's day and the base for every area's ages, so index 0 of
  // the daily counts always means run.day.
  const std::int32_t today = DayNumber(DateText(summary.generated.local), kFormatMonthDayYear);
  HistoryRecord record;
  record.run.started = IsoDateTime(summary.generated);
  record.run.day = IsoDateOfDayNumber(today);
  record.run.node = std::to_string(summary.node);
  record.run.network_id = summary.network_id;
  record.run.network_name = Cp437ToUtf8(summary.network_name);
  record.run.echo_tags = summary.echo_tags;
  record.run.order = summary.order;
  record.run.host = host;
  record.run.version = summary.version;
  for (const AreaResult& result : summary.areas)
    record.areas.push_back(AreaOf(result, today, summary.dormant_days));
  return record;
}

std::optional<FileError> RecordHistory(const Channels& channels, const ExtensionOptions& options,
                                       const RunSummary& summary,
                                       const std::string& start_directory) {
  if (!options.history)
    return std::nullopt;
  const std::string& file = *options.history;
  // Tested before the database is opened, so that a run file named by mistake is not touched.
  if (IsRunFile(channels, file))
    return FileError(std::string(kRecord), file, std::string(kRunFileReason));
  try {
    RecordRunHere(file, HistoryRecordOf(summary, HostKey(start_directory)));
  } catch (const HistoryError& error) {
    return FileError(std::string(kRecord), file, error.reason());
  }
  // An empty result means recorded, just as it means not asked for above.
  return std::nullopt;
}

}  // namespace pexor
