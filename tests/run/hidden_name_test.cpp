// A blank area file name names ".NET" and ".DAT", which no DOS directory can hold: in
// echo-tag mode such a record is not reported even when a ".NET" file exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/area_record.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

const std::vector<std::string> kHostArgs = {"--areas", "2", "--networks", "2"};
const std::vector<std::string> kEchoTagArgs = {"1", "NETWORKID=2", "/ECHOTAG"};

TEST(HiddenName, BlankNamedRecordIsNotReportedThroughADotNetFile) {
  Host plain(kHostArgs);
  const RunResult expected = plain.Run(kEchoTagArgs);
  ASSERT_EQ(expected.exit_status, 0) << expected.err;

  for (const bool zero_filled : {false, true}) {
    SCOPED_TRACE(zero_filled ? "zero-filled record" : "blank record");
    Host host(kHostArgs);
    AreaRecord blank;
    blank.AreaTitle = "Blank";
    const auto encoded = EncodeAreaRecord(blank);
    std::string record(encoded.data(), encoded.size());
    if (zero_filled)
      record.replace(0, kAreaFileNameWidth, kAreaFileNameWidth, '\0');
    WriteBytes(host.main_dir() / "database.cfg",
               ReadBytes(host.main_dir() / "database.cfg") + record);
    WriteBytes(host.message_dir() / ".NET", "2=LAT.BLANK Blank\r\n");
    const std::vector<std::string> messages = ListDirectory(host.message_dir());

    const RunResult run = host.Run(kEchoTagArgs);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(ReadBytes(host.main_dir() / "pexor.txt"), ReadBytes(plain.main_dir() / "pexor.txt"));
    EXPECT_EQ(ListDirectory(host.message_dir()), messages) << "no .DAT made";
  }
}

}  // namespace
}  // namespace pexor::testing
