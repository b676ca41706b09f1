// The host's user file as the posting reads it for the sysop's name.
#include <string>

#include "host/record_fields.hpp"
#include "host/user_record.hpp"
#include "posting/post_daily_report.hpp"
#include "posting/sysop_name.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"
#include "targets/posting_check.hpp"

namespace pexor::fuzz {

void FuzzUserFile(std::string_view input) {
  FuzzHost host;
  host.Put("DATA/USERFILE.DAT", input);
  host.Put("DATA/PEXOR.REP", "PEXOR Message Flow 7.00.01   14 Jun 2024\r\n\r\n");
  host.LoadConfiguration();
  host.LoadNetworks();

  std::string expected(kDefaultSysopName);
  // A file shorter than one whole record has no first record to read, so the default name stays
  // expected.
  if (input.size() >= kUserRecordSize) {
    const auto record = EncodeUserRecord(DecodeUserRecord(input.substr(0, kUserRecordSize)));
    Require(std::string_view(record.data(), record.size()) == input.substr(0, kUserRecordSize),
            "a user record does not encode back to its bytes");
    // Cut from raw bytes 40 to 79 rather than through DecodeUserRecord, so that the expectation
    // does not depend on the code under test.
    expected = std::string(input.substr(40, 40));
    // Only trailing blanks go. For an all-blank field find_last_not_of gives npos, and npos + 1
    // wraps to 0, so an empty name is expected, not the default.
    expected.erase(expected.find_last_not_of(' ') + 1);
  }
  Require(SysopName(host.run()) == expected, "SysopName is not record 1's name or \"SysOp\"");
  PostDailyReport(host.run());
  const std::optional<PostedEntry> posted = OnlySpoolEntry(host);
  Require(posted.has_value(), "the pending report was not posted");
  Require(posted->header.ToName == FixedText(expected, 40), "the message is not to the sysop");
  Require(host.Get("DATA/USERFILE.DAT") == std::string(input), "the user file changed");
}

}  // namespace pexor::fuzz
