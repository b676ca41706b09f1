// The pending daily report as start-up's posting reads it: its first line decides
// whether it is posted, and a posting carries the whole file as one spool entry.
#include <string>

#include "host/program_identity.hpp"
#include "host/record_fields.hpp"
#include "posting/post_daily_report.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"
#include "targets/posting_check.hpp"

namespace pexor::fuzz {

namespace {

constexpr std::string_view kToday = "15 Jun 2024";

// The date text of the first line as an "INPUT" read gives it: up to the first CR or
// LF, NUL bytes dropped, then its last 11 characters.
std::string ReportDate(std::string_view input) {
  std::string line;
  for (char c : input.substr(0, input.find_first_of("\r\n"))) {
    if (c != '\0')
      line += c;
  }
  return line.size() <= 11 ? line : line.substr(line.size() - 11);
}

}  // namespace

void FuzzPendingReport(std::string_view input) {
  FuzzHost host;
  host.Put("DATA/PEXOR.REP", input);
  host.LoadConfiguration();
  host.LoadNetworks();
  PostDailyReport(host.run());

  const std::optional<PostedEntry> posted = OnlySpoolEntry(host);
  const std::optional<std::string> pending = host.Get("DATA/PEXOR.REP");
  if (input.empty()) {
    Require(!posted && !pending, "an empty pending report was posted or stayed");
    return;
  }
  const std::string date = ReportDate(input);
  if (date == kToday) {
    Require(!posted && pending == std::string(input), "today's report was posted or changed");
    return;
  }
  Require(posted.has_value() && !pending, "another day's report was not posted and deleted");
  Require(posted->text == input, "the posted text is not the pending report");
  Require(
      posted->header.Subject ==
          FixedText(std::string(kProgramShortName) + std::string(kDailyReportSubject) + date, 64),
      "the subject is not the report's date");
  Require(posted->header.ToName == FixedText("Morgan Vale", 40), "not posted to the sysop");
}

}  // namespace pexor::fuzz
