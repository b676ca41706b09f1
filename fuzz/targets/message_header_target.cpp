// Message headers: every record decodes and encodes back to its bytes, and a message
// base of these records is scanned into its report line as a run does.
#include <string>

#include "common/dates.hpp"
#include "common/open_file.hpp"
#include "host/area_list.hpp"
#include "host/message_header.hpp"
#include "report/area_statistics.hpp"
#include "report/report_area.hpp"
#include "report/report_files.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"

namespace pexor::fuzz {

void FuzzMessageHeader(std::string_view input) {
  const std::int32_t today = DayNumber("06-15-2024", kFormatMonthDayYear);
  for (std::size_t offset = 0; offset < input.size(); offset += kMessageHeaderSize) {
    const std::string_view record = input.substr(offset, kMessageHeaderSize);
    const MessageHeaderBytes encoded = EncodeMessageHeader(DecodeMessageHeader(record));
    // A short record reads as zero past its end.
    std::string expected(record);
    expected.resize(kMessageHeaderSize, '\0');
    Require(std::string_view(encoded.data(), encoded.size()) == expected,
            "a message header does not encode back to its bytes");
    const std::int32_t age = MessageAge(PostedTimeOf(record), today);
    Require(age >= 0 && age <= kOldestCountedAge, "message age outside 0..1500");
  }

  FuzzHost host;
  host.Put("MSGS/CHAT1.DAT", input);
  host.LoadConfiguration();
  Run& run = host.run();
  OpenFile(run.channels, UnsortedLineFileName(run), kModeOutput, kAccessWrite, kUnsortedLineChannel,
           0);
  OpenFile(run.channels, kAreaListFile, kModeRandom, kAccessRead, kAreaListChannel, 131);
  ScanState scan;
  ReportArea(run, 1, scan);
  run.channels.Close(kUnsortedLineChannel);
  const std::string lines = host.Get("WORK/pexor.sor").value_or("");
  if (input.size() < kMessageHeaderSize) {
    Require(lines.empty(), "a base without a whole record gave a line");
  } else {
    Require(lines.size() >= 80 && lines.substr(lines.size() - 2) == "\r\n" &&
                lines.find("\r\n") == lines.size() - 2,
            "a base with records did not give one line of at least 78 characters");
    // Posts stand right-aligned in six columns after the title and three blanks.
    std::string posts = std::to_string(input.size() / kMessageHeaderSize);
    posts = posts.size() > 6 ? "%" + posts : std::string(6 - posts.size(), ' ') + posts;
    Require(lines.compare(35, posts.size(), posts) == 0, "the line does not show its posts");
  }
}

}  // namespace pexor::fuzz
