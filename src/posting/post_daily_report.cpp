#include "posting/post_daily_report.hpp"

#include <cstdint>
#include <optional>

#include "common/file_exists.hpp"
#include "common/open_file.hpp"
#include "common/short_date.hpp"
#include "common/text.hpp"
#include "host/daily_report_file.hpp"
#include "platform/errors.hpp"
#include "posting/post_spool_message.hpp"

namespace pexor {

namespace {

constexpr std::string_view kPost = "post";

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

}  // namespace

std::string ReportDateText(std::string_view first_line) {
  if (first_line.size() <= kReportDateLength)
    return std::string(first_line);
  return std::string(first_line.substr(first_line.size() - kReportDateLength));
}

void PostDailyReport(Run& run) {
  const std::string report = DailyReportFile(run);
  if (FileExists(run.channels, report) != kYes)
    return;
  const std::string report_date = ReportDateText(FirstLine(run.channels, report));
  if (report_date == ShortDateText(run.clock()))
    return;

  // A report that stayed after being posted would be posted again by every run.
  if (const std::optional<std::string> refusal = RemovalRefused(run.channels, report)) {
    throw FileError(std::string(kPost), report,
                    "it could not be removed afterwards (" + *refusal + ")");
  }
  PostSpoolMessage(run, run.identity.short_name + std::string(kDailyReportSubject) + report_date,
                   report);
  DeleteIfPresent(run.channels, report);
}

}  // namespace pexor
