#include "posting/post_daily_report.hpp"

#include <cstdint>
#include <optional>

#include "common/exclusive_lock.hpp"
#include "common/file_exists.hpp"
#include "common/open_file.hpp"
#include "common/short_date.hpp"
#include "common/text.hpp"
#include "host/daily_report_file.hpp"
#include "platform/dos_name_syntax.hpp"
#include "platform/errors.hpp"
#include "posting/post_spool_message.hpp"

namespace pexor {

namespace {

constexpr std::string_view kPost = "post";
// Rounds of finding the pending report posted by another node while we waited for it.
constexpr int kLockRounds = 16;

std::string FirstLine(Channels& channels, const std::string& name) {
  const std::int16_t channel = channels.LowestFree();
  OpenFile(channels, name, kModeInput, kAccessRead, channel, 0);
  std::string line;
  try {
    channels.ReadLine(channel, line);
  } catch (...) {
    channels.Discard(channel);
    throw;
  }
  channels.Close(channel);
  return line;
}

void PostPendingReport(Run& run, const std::string& report) {
  const std::string report_date = ReportDateText(FirstLine(run.channels, report));
  if (report_date == ShortDateText(run.clock()))
    return;

  // A report that stayed after being posted would be posted again by every run.
  if (const std::optional<std::string> refusal = RemovalRefused(run.channels, report)) {
    throw FileError(std::string(kPost), std::string(NameBeforeNul(report)),
                    "it could not be removed afterwards (" + *refusal + ")");
  }
  // Found in the spool already, it was posted by a run killed before the removal.
  PostSpoolMessage(run, run.identity.short_name + std::string(kDailyReportSubject) + report_date,
                   report);
  DeleteIfPresent(run.channels, report);
}

}  // namespace

std::string ReportDateText(std::string_view first_line) {
  if (first_line.size() <= kReportDateLength)
    return std::string(first_line);
  return std::string(first_line.substr(first_line.size() - kReportDateLength));
}

void PostDailyReport(Run& run) {
  const std::string report = DailyReportFile(run);
  for (int round = 0; round < kLockRounds; ++round) {
    if (!FileFound(run.channels, report))
      return;
    // Held from the look at the report to its removal: a node starting at the same
    // moment waits, then finds it gone; a node ending its run appends after us.
    const ExclusiveLock lock = ExclusiveLock::Take(run.channels.Names(), report);
    if (lock.state() == ExclusiveLock::State::kGone)
      continue;
    // The existence test removes an empty file: only under the lock, since an empty
    // one may be another node's end-of-run append just created and about to be written.
    if (FileExists(run.channels, report) != kYes)
      return;
    PostPendingReport(run, report);
    return;
  }
}

}  // namespace pexor
