// "database.cfg" as the report driver walks it: every record read, decoded, selected
// and reported (its message base opened by the name the record gives), with and
// without echo-tag mode.
#include <algorithm>
#include <array>
#include <string>

#include "common/open_file.hpp"
#include "host/area_list.hpp"
#include "host/area_record.hpp"
#include "platform/errors.hpp"
#include "report/report_area.hpp"
#include "report/report_files.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"

namespace pexor::fuzz {

namespace {

// Enough records to reach every field and several areas; the rest adds nothing.
constexpr std::int64_t kMostAreas = 12;

void WalkAreaList(std::string_view input, bool echo_tag_mode) {
  FuzzHost host;
  host.Put("database.cfg", input);
  host.LoadConfiguration();
  Run& run = host.run();
  run.echo_tag_mode = echo_tag_mode;
  OpenFile(run.channels, UnsortedLineFileName(run), kModeOutput, kAccessWrite, kUnsortedLineChannel,
           0);
  OpenFile(run.channels, kAreaListFile, kModeRandom, kAccessRead, kAreaListChannel,
           static_cast<std::int32_t>(kAreaRecordSize));
  const std::int64_t count = AreaCount(run);
  Require(count == static_cast<std::int64_t>(input.size() / kAreaRecordSize),
          "AreaCount is not the number of whole records");
  ScanState scan;
  for (std::int64_t n = 1; n <= std::min(count, kMostAreas); ++n) {
    const AreaRecord area = ReadAreaRecord(run, n);
    const std::string_view bytes =
        input.substr(static_cast<std::size_t>(n - 1) * kAreaRecordSize, kAreaRecordSize);
    const auto encoded = EncodeAreaRecord(area);
    Require(std::string_view(encoded.data(), encoded.size()) == bytes,
            "an area record does not encode back to its bytes");
    Require(AreaBaseName(area).size() <= kAreaFileNameWidth, "area base name longer than 8");
    try {
      ReportArea(run, n, scan);
    } catch (const FileError&) {
      return;  // a name the system refuses stops the run here
    }
    Require(!run.channels.IsOpen(kMessageBaseChannel), "message base left open");
    Require(!run.channels.IsOpen(kAreaNetworkFileChannel), "area network file left open");
  }
}

}  // namespace

void FuzzAreaList(std::string_view input) {
  WalkAreaList(input, false);
  WalkAreaList(input, true);
}

}  // namespace pexor::fuzz
