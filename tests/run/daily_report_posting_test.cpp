// The daily report posting, seen from outside: what a run leaves in the spool
// "LOCAL.NET" and in the pending report "PEXOR.REP" of a generated host.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/message_header.hpp"
#include "platform/child_process.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

constexpr std::size_t kHeader = 582;
// Where the random tag lies in the raw header. It cannot be predicted, so the byte comparison
// blanks it.
constexpr std::size_t kRandomTagAt = 256;

// One message of the spool, kept both raw and decoded: the raw header serves a comparison byte by
// byte, the fields serve checks by name.
struct SpoolEntry {
  std::string header;  // the raw 582 bytes
  MessageHeader fields;
  std::string text;
};

// Walks the spool trusting nothing but TextLength; fails the test unless the entries
// fill it exactly.
std::vector<SpoolEntry> Entries(const std::string& spool, std::size_t from = 0) {
  std::vector<SpoolEntry> entries;
  std::size_t at = from;
  while (at < spool.size()) {
    EXPECT_LE(at + kHeader, spool.size()) << "a header cut short at " << at;
    // The expectation above records the failure but does not stop the walk, so a header cut short
    // must not reach the decoder.
    if (at + kHeader > spool.size())
      break;
    SpoolEntry entry;
    entry.header = spool.substr(at, kHeader);
    entry.fields = DecodeMessageHeader(entry.header);
    const auto length = static_cast<std::size_t>(entry.fields.TextLength);
    EXPECT_LE(at + kHeader + length, spool.size()) << "a text cut short at " << at;
    // For a text cut short, substr gives what is there. The step below then passes the end of the
    // spool and the loop stops.
    entry.text = spool.substr(at + kHeader, length);
    at += kHeader + length;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string Spool(const Host& host) {
  return ReadBytes(host.data_dir() / "LOCAL.NET");
}

std::string PendingReport(const Host& host) {
  return ReadBytes(host.data_dir() / "PEXOR.REP");
}

// What this run appended to the pending report: its own report file.
std::string ThisRunsReport(const Host& host) {
  // The next run replaces this file, so a test that needs an earlier report reads it before
  // running again.
  return ReadBytes(host.main_dir() / "pexor.txt");
}

RunOptions At(const std::string& clock) {
  RunOptions options;
  options.clock = clock;
  return options;
}

// Pads with blanks to the width of a header field, and cuts a longer text.
std::string Fixed(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Lowest byte first: the value 2 in two bytes is 02 00.
std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  return out;
}

// Short on failure: the files in question are kilobytes of binary.
::testing::AssertionResult Unchanged(const std::string& now, const std::string& before) {
  if (now == before)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "now " << now.size() << " bytes, was " << before.size() << " bytes";
}

// "systemid=..." on the first line of the generated net.N.
std::string SystemIdOf(const Host& host, int network) {
  // "systemid=" has nine characters, so the id runs from offset 9 up to the carriage return,
  // padded to the 80 characters of its header field.
  const std::string file = ReadBytes(host.data_dir() / ("net." + std::to_string(network)));
  return Fixed(file.substr(9, file.find('\r') - 9), 80);
}

// The filler is neither a blank nor a letter, so a name read from the wrong offset shows. The name
// fills bytes 40 to 79, and a file under 80 bytes has none.
std::string UserFile(const std::string& name, std::size_t size) {
  std::string bytes(size, '\x01');
  if (size >= 80)
    bytes.replace(40, 40, Fixed(name, 40));
  return bytes;
}

TEST(DailyReportPosting, HeaderAndTextOfAReportBegunTheDayBefore) {
  // Two networks are needed so that the sending side, 2, and the receiving side, 1, differ in the
  // header.
  Host host({"--areas", "2", "--networks", "2", "--pending-report", "1994-08-29", "--today",
             "1994-08-30", "--sysop", "Ada Quill"});
  // Read before the run, because posting takes this text out of the pending report.
  const std::string pending = PendingReport(host);
  const RunResult run = host.Run({"1", "NETWORKID=2"}, At("1994-08-30 14:05:09"));
  ASSERT_EQ(run.exit_status, 0) << run.err;

  const std::vector<SpoolEntry> entries = Entries(Spool(host));
  ASSERT_EQ(entries.size(), 1u);
  // Starts as NULs, so a byte that none of the lines below sets is required to be zero in the
  // posted header.
  std::string expected(kHeader, '\0');
  // Overwrites as many bytes as it is given, so the header keeps its length and the later offsets
  // hold.
  const auto put = [&expected](std::size_t at, const std::string& bytes) {
    expected.replace(at, bytes.size(), bytes);
  };
  put(0, LittleEndian(1, 4));
  put(4, LittleEndian(1, 4));
  put(8, Fixed("PEXOR Message Flow", 40));
  put(48, Fixed("Ada Quill", 40));
  put(88, SystemIdOf(host, 2));
  put(168, SystemIdOf(host, 1));
  put(248, LittleEndian(2, 2));
  put(250, LittleEndian(1, 2));
  // The time of the run in seconds: 9008 whole days and 50709 seconds, which is 14:05:09.
  put(252, LittleEndian(778'341'909, 4));
  // The subject carries the day of the pending report, 29 Aug, while the date text further on
  // carries the day of the run, 30 Aug.
  put(268, Fixed("PEXOR Daily Report for 29 Aug 1994", 64));
  put(334, Fixed("Tue Aug 30, 1994 14:05:09", 40));
  put(382, std::string(76, ' '));
  put(470, "EMAIL   ");
  put(482, LittleEndian(static_cast<std::uint32_t>(pending.size()), 4));
  put(486, LittleEndian(2, 2));
  // The last field, 494 + 88 = 582, ends where the header does.
  put(494, std::string(88, ' '));

  std::string header = entries[0].header;
  const std::int32_t tag = entries[0].fields.RandomTag;
  EXPECT_GE(tag, 0);
  EXPECT_LE(tag, 999'999'999);
  // The tag was checked for its range above. Zeroing its four bytes makes them match the NULs left
  // in the expected header.
  header.replace(kRandomTagAt, 4, 4, '\0');
  EXPECT_EQ(header, expected);
  EXPECT_EQ(entries[0].text, pending);

  // The posted report is gone: the file now holds this run's report alone.
  EXPECT_EQ(PendingReport(host), ThisRunsReport(host));
  EXPECT_TRUE(PendingReport(host).find("30 Aug 1994\r\n") != std::string::npos);
}

TEST(DailyReportPosting, NothingIsPostedForTodaysOrAnEmptyReport) {
  {
    // The pending report carries the run's own date, so the run adds its report behind it and does
    // not create a spool.
    Host host({"--areas", "2", "--pending-report", "2024-06-15"});
    const std::string pending = PendingReport(host);
    const RunResult run = host.Run({"1", "NETWORKID=1"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_FALSE(fs::exists(host.data_dir() / "LOCAL.NET"));
    EXPECT_EQ(PendingReport(host), pending + ThisRunsReport(host));
  }
  {
    Host host({"--areas", "2"});
    // An empty file holds no report and so no date. It must not become a message without text.
    WriteBytes(host.data_dir() / "PEXOR.REP", "");
    const RunResult run = host.Run({"1", "NETWORKID=1"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_FALSE(fs::exists(host.data_dir() / "LOCAL.NET"));
    EXPECT_EQ(PendingReport(host), ThisRunsReport(host));
  }
}

TEST(DailyReportPosting, AReportDatedLaterThanTodayIsPostedToo) {
  Host host({"--areas", "2", "--pending-report", "2024-06-20"});
  const std::string pending = PendingReport(host);
  const RunResult run = host.Run({"1", "NETWORKID=1"});
  ASSERT_EQ(run.exit_status, 0) << run.err;
  const std::vector<SpoolEntry> entries = Entries(Spool(host));
  ASSERT_EQ(entries.size(), 1u);
  // What counts is that the date differs from today's, not that it is earlier: a report of 20 June
  // is posted on 15 June.
  EXPECT_EQ(entries[0].fields.Subject, Fixed("PEXOR Daily Report for 20 Jun 2024", 64));
  EXPECT_EQ(entries[0].text, pending);
}

TEST(DailyReportPosting, AllReportsOfADayTravelInOneMessage) {
  Host host({"--areas", "3"});
  // Both runs fall on 14 June, so their reports gather in the pending file. The first run of the
  // next day sends them together.
  ASSERT_EQ(host.Run({"1", "NETWORKID=1"}, At("2024-06-14 09:00:00")).exit_status, 0);
  const std::string first = ThisRunsReport(host);
  ASSERT_EQ(host.Run({"2", "NETWORKID=1"}, At("2024-06-14 17:30:00")).exit_status, 0);
  const std::string second = ThisRunsReport(host);
  EXPECT_FALSE(fs::exists(host.data_dir() / "LOCAL.NET"));

  const RunResult next_day = host.Run({"1", "NETWORKID=1"}, At("2024-06-15 08:00:00"));
  ASSERT_EQ(next_day.exit_status, 0) << next_day.err;
  const std::vector<SpoolEntry> entries = Entries(Spool(host));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].text, first + second);
  EXPECT_EQ(entries[0].fields.Subject, Fixed("PEXOR Daily Report for 14 Jun 2024", 64));
  EXPECT_EQ(PendingReport(host), ThisRunsReport(host));
}

TEST(DailyReportPosting, TwoPostingsUnderAFrozenClockCarryDifferentTags) {
  Host host({"--areas", "1", "--pending-report", "2024-06-14"});
  const std::string pending = PendingReport(host);
  ASSERT_EQ(host.Run({"1", "NETWORKID=1"}).exit_status, 0);
  // Another report of that day: the same one would count as posted already.
  WriteBytes(host.data_dir() / "PEXOR.REP", pending + pending);
  ASSERT_EQ(host.Run({"1", "NETWORKID=1"}).exit_status, 0);
  const std::vector<SpoolEntry> entries = Entries(Spool(host));
  ASSERT_EQ(entries.size(), 2u);
  // Equal times show that the clock stood still, so the difference between the tags cannot come
  // from the time of posting.
  EXPECT_EQ(entries[0].fields.PostedTime, entries[1].fields.PostedTime);
  EXPECT_NE(entries[0].fields.RandomTag, entries[1].fields.RandomTag);
}

TEST(DailyReportPosting, RecipientIsUserOneOrSysOp) {
  // The sizes stand on both sides of one 1048-byte record: a byte less and the file counts as
  // having no user. Of two records the first gives the name, and a leading blank is kept.
  const struct {
    const char* label;
    std::optional<std::string> user_file;  // nullopt: no user file at all
    std::string to_name;
  } cases[] = {
      {"absent", std::nullopt, "SysOp"},
      {"empty", UserFile("", 0), "SysOp"},
      {"1,047 bytes", UserFile("Ada Quill", 1047), "SysOp"},
      {"1,048 bytes", UserFile(" Ada Quill", 1048), " Ada Quill"},
      {"two records", UserFile("Bo Reyes", 1048) + UserFile("Other", 1048), "Bo Reyes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Host host({"--areas", "1", "--pending-report", "2024-06-14", "--users", "0"});
    const fs::path user_file = host.data_dir() / "USERFILE.DAT";
    // An empty text is still written as a file of no bytes; without a value no file is written
    // here.
    if (c.user_file)
      WriteBytes(user_file, *c.user_file);
    ASSERT_EQ(host.Run({"1", "NETWORKID=1"}).exit_status, 0);
    const std::vector<SpoolEntry> entries = Entries(Spool(host));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fields.ToName, Fixed(c.to_name, 40));
    // The user file is only read; an absent one is left behind empty.
    EXPECT_EQ(ReadBytes(user_file), c.user_file.value_or(""));
  }
}

TEST(DailyReportPosting, SendingNetworkAndSystemIds) {
  const struct {
    const char* network_id;
    std::int16_t from_network;
    // Network 0 is sent as network 1. Network 9 is not among the three generated ones, so its
    // number is kept and its system id is blank.
    int system_id_of;  // 0: no table entry, blanks
  } cases[] = {{"0", 1, 1}, {"3", 3, 3}, {"9", 9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.network_id);
    Host host({"--areas", "1", "--networks", "3", "--pending-report", "2024-06-14"});
    const RunResult run = host.Run({"1", std::string("NETWORKID=") + c.network_id});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::vector<SpoolEntry> entries = Entries(Spool(host));
    ASSERT_EQ(entries.size(), 1u);
    const MessageHeader& h = entries[0].fields;
    EXPECT_EQ(h.FromNetwork, c.from_network);
    EXPECT_EQ(h.OriginNetwork, c.from_network);
    EXPECT_EQ(h.FromSystemId,
              c.system_id_of == 0 ? std::string(80, ' ') : SystemIdOf(host, c.system_id_of));
    // The report goes to network 1 whichever network sends it.
    EXPECT_EQ(h.ToNetwork, 1);
    EXPECT_EQ(h.ToSystemId, SystemIdOf(host, 1));
  }
}

TEST(DailyReportPosting, AnExistingSpoolOnlyGrows) {
  Host host({"--areas", "1", "--pending-report", "2024-06-14", "--spool", "5000"});
  const std::string before = Spool(host);
  const std::string pending = PendingReport(host);
  ASSERT_EQ(host.Run({"1", "NETWORKID=1"}).exit_status, 0);
  const std::string after = Spool(host);
  // The growth is exactly one header and the text, with nothing between the old bytes and the new
  // entry.
  ASSERT_EQ(after.size(), 5000 + kHeader + pending.size());
  EXPECT_EQ(after.substr(0, 5000), before);
  // The walk begins behind the 5000 generated bytes, so it covers what this run added.
  const std::vector<SpoolEntry> ours = Entries(after, 5000);
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(ours[0].text, pending);
}

// A failed posting leaves spool and pending report as they were, so the next run posts
// the report exactly once.
TEST(DailyReportPosting, AFailedWriteLosesNothingAndPostsNothingTwice) {
  Host host({"--areas", "1", "--pending-report", "2024-06-14", "--spool", "5000"});
  const std::string before = Spool(host);
  const std::string pending = PendingReport(host);
  const fs::path spool = host.data_dir() / "LOCAL.NET";

  // The file-size limit stops the entry part-way: the spool is cut back.
  const RunResult limited =
      host.RunProgram({"prlimit", "--fsize=5300", PEXOR_BINARY, "1", "NETWORKID=1"});
  // With 5000 bytes in the spool, the limit of 5300 leaves room for 300 of the header's 582, so
  // the write stops inside the header.
  EXPECT_EQ(limited.exit_status, 2);
  EXPECT_NE(limited.err.find("LOCAL.NET"), std::string::npos) << limited.err;
  EXPECT_TRUE(Unchanged(Spool(host), before));
  // The run ended before adding its own report, so the pending file is still exactly what it was.
  EXPECT_TRUE(Unchanged(PendingReport(host), pending));

  // No room at all; the run-marker log ends with the one open of the spool.
  fs::rename(spool, host.data_dir() / "saved.net");
  // On Linux each write to /dev/full fails for lack of space. The real spool is moved aside first
  // so that the link can take its name.
  fs::create_symlink("/dev/full", spool);
  const RunResult full = host.Run({"1", "NETWORKID=1"});
  EXPECT_EQ(full.exit_status, 2);
  EXPECT_NE(full.err.find("LOCAL.NET"), std::string::npos) << full.err;
  // Cleaning up after the failure must not remove or replace the spool's own name.
  EXPECT_TRUE(fs::is_symlink(spool));
  EXPECT_TRUE(Unchanged(PendingReport(host), pending));
  const std::string log = ReadBytes(host.main_dir() / "PEXOR1.LOG");
  EXPECT_TRUE(
      log.ends_with("C:\\BBS\\DATA\\PEXOR.REP,INPUT,READ,1,0\r\n"
                    "C:\\BBS\\DATA\\USERFILE.DAT,RANDOM,READ,1,1048\r\n"
                    "C:\\BBS\\DATA\\PEXOR.REP,BINARY,READ,1,0\r\n"
                    "C:\\BBS\\DATA\\LOCAL.NET,BINARY,,2,0\r\n"))
      << log;

  // Removes the link and not the device it points to, then the saved spool gets its name back.
  fs::remove(spool);
  fs::rename(host.data_dir() / "saved.net", spool);
  ASSERT_EQ(host.Run({"1", "NETWORKID=1"}).exit_status, 0);
  const std::vector<SpoolEntry> ours = Entries(Spool(host), 5000);
  // Two failures and one success leave a single entry, so neither failed run left a part of one
  // behind.
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(ours[0].text, pending);
}

}  // namespace
}  // namespace pexor::testing
