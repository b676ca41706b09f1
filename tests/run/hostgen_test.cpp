// The sample host generator, read back with a reader of the test's own, so a fault in
// the record code under test cannot hide itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

// Builds sample hosts with chosen options and decodes the files the generator wrote. A file's
// bytes are cut up by Records or Lines, and Field, Trimmed and Int then pick values out at fixed
// offsets. AgeOf and DateTextOf turn a posted time into an age and a text, to hold against the
// options and the text stored beside it. Record sizes and offsets are written out here, so a
// change of file layout must be made here too.
constexpr std::size_t kHeader = 582;
constexpr std::size_t kArea = 131;
constexpr std::size_t kUser = 1048;
constexpr std::int64_t kDay = 86'400;

// Reads a little-endian signed integer; the callers use widths 2 and 4. A read past the end throws
// from at().
std::int64_t Int(const std::string& bytes, std::size_t offset, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes.at(offset + i)))
             << (8 * i);
  }
  // Flipping the sign bit and then subtracting it extends the sign. For width 2, FF FF is 65535;
  // the flip gives 32767, and less 32768 that is -1. 05 00 flips to 32773 and comes back as 5.
  const std::uint64_t sign = std::uint64_t{1} << (8 * width - 1);
  return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// A short tail is dropped without notice: 1200 bytes at 582 give two records and lose 36 bytes, so
// a caller that cares must test the remainder itself. size must not be zero, or the loop would not
// end.
std::vector<std::string> Records(const std::string& bytes, std::size_t size) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    records.push_back(bytes.substr(at, size));
  }
  return records;
}

// A line end at the very end adds no empty line, and an unfinished last line is kept. A lone LF
// does not split, so wrong line ends make the comparisons fail.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos)
      break;
    at = end + 2;
  }
  return lines;
}

using Days = std::chrono::sys_days;
// Day 0 of a PostedTime is one day before the Unix epoch, so the values run 86400 seconds ahead of
// Unix time.
const Days kAgeBase = std::chrono::sys_days{std::chrono::year{1969} / 12 / 31};
const Days kToday = std::chrono::sys_days{std::chrono::year{2024} / 6 / 15};

// Rounds down, for positive b, where / rounds toward zero: -1 over 86400 is 0 with remainder -1,
// so the result is -1, the day before the base.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b < 0 ? 1 : 0);
}

// Age in days of a PostedTime, against the generator's default today.
std::int64_t AgeOf(std::int64_t posted) {
  // Counts calendar days, not spans of 24 hours. The base lies 19890 days before today, so
  // 1718496000 (19890 * 86400) and the 86399 seconds after it have age 0; one second earlier has
  // age 1.
  return (kToday - kAgeBase).count() - FloorDiv(posted, kDay);
}

// The readable form that belongs to a PostedTime.
std::string DateTextOf(std::int64_t posted) {
  using namespace std::chrono;
  static const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const Days day = kAgeBase + days{FloorDiv(posted, kDay)};
  const year_month_day date{day};
  const std::int64_t second = posted - FloorDiv(posted, kDay) * kDay;
  char text[64];
  // Gives 25 characters for a four-digit year, such as "Sat Jun 15, 2024 00:00:00" for 1718496000.
  // The record test relies on that when it adds 15 blanks to fill 40.
  std::snprintf(text, sizeof text, "%s %s %02u, %04d %02d:%02d:%02d",
                kWeekdays[weekday{day}.c_encoding()],
                kMonths[static_cast<unsigned>(date.month()) - 1], static_cast<unsigned>(date.day()),
                static_cast<int>(date.year()), static_cast<int>(second / 3600),
                static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  return text;
}

// Keeps the padding, so a comparison can tell blanks from NULs. A field cut off by the end of the
// record comes back shorter.
std::string Field(const std::string& record, std::size_t offset, std::size_t width) {
  return record.substr(offset, width);
}

TEST(Hostgen, SameSeedSameTreeOtherSeedOtherMessages) {
  const std::vector<std::string> shape = {
      "--areas",    "12",          "--networks",   "3",
      "--seed",     "7",           "--mixed-case", "--pending-report",
      "2024-06-14", "--spool",     "2000",         "--future-share",
      "0.1",        "--old-share", "0.1"};
  Host first(shape);
  Host second(shape);
  const std::vector<std::string> files = ListTree(first.drive());
  ASSERT_EQ(files, ListTree(second.drive()));
  // Keeps the loop below from passing on a nearly empty tree.
  ASSERT_GT(files.size(), 30u);
  for (const std::string& file : files) {
    if (file.back() == '/')
      continue;
    EXPECT_EQ(ReadBytes(first.drive() / file), ReadBytes(second.drive() / file)) << file;
  }

  std::vector<std::string> other_shape = shape;
  // Index 5 is the value after --seed; an option put in before it would move it.
  other_shape[5] = "8";
  Host other(other_shape);
  EXPECT_NE(ReadBytes(first.message_dir() / "chat1.dat"),
            ReadBytes(other.message_dir() / "chat1.dat"));
}

// Both shares are zero, so no message may lie in the future or be older than --max-age.
TEST(Hostgen, RecordsReadBackFieldByField) {
  Host host({"--areas", "26", "--messages", "4-9", "--networks", "2", "--max-age", "10",
             "--future-share", "0", "--old-share", "0", "--seed", "3"});
  EXPECT_EQ(host.hostgen_output().substr(host.hostgen_output().rfind("PEXOR_DRIVE_C=")),
            "PEXOR_DRIVE_C=" + host.drive().string() + "\n");

  const std::string paths = ReadBytes(host.main_dir() / "syspaths.cfg");
  ASSERT_EQ(paths.size(), 360u);
  EXPECT_EQ(Field(paths, 0, 40), "C:\\BBS" + std::string(34, ' '));
  EXPECT_EQ(Trimmed(Field(paths, 80, 40)), "C:\\BBS\\DATA\\");
  EXPECT_EQ(Trimmed(Field(paths, 120, 40)), "C:\\BBS\\NET");
  EXPECT_EQ(Trimmed(Field(paths, 240, 40)), "C:\\BBS\\WORK\\");
  EXPECT_EQ(Trimmed(Field(paths, 280, 40)), "C:\\BBS\\MSGS");
  EXPECT_EQ(ReadBytes(host.main_dir() / "main.cfg").size(), 362u);
  EXPECT_TRUE(fs::is_directory(host.work_dir()));

  const std::vector<std::string> areas =
      Records(ReadBytes(host.main_dir() / "database.cfg"), kArea);
  ASSERT_EQ(areas.size(), 26u);
  EXPECT_EQ(Field(areas[0], 0, 8), "CHAT1   ");
  EXPECT_EQ(Field(areas[0], 40, 32), "General Chat" + std::string(20, ' '));
  EXPECT_EQ(Field(areas[12], 40, 32), "Retro Computing and Classic Hard");  // cut to 32
  EXPECT_EQ(Field(areas[24], 0, 8), "CHAT25  ");
  EXPECT_EQ(Trimmed(Field(areas[24], 40, 32)), "General Chat 2");
  for (const std::string& area : areas) {
    const std::string name = Trimmed(Field(area, 0, 8));
    const std::string base = ReadBytes(host.message_dir() / (name + ".DAT"));
    // Has to stop the test here, since Records would hide a broken tail.
    ASSERT_EQ(base.size() % kHeader, 0u) << name;
    const std::vector<std::string> messages = Records(base, kHeader);
    EXPECT_GE(messages.size(), 4u);
    EXPECT_LE(messages.size(), 9u);
    for (const std::string& m : messages) {
      const std::int64_t posted = Int(m, 252, 4);
      EXPECT_GE(AgeOf(posted), 0);
      EXPECT_LE(AgeOf(posted), 10);
      EXPECT_EQ(Field(m, 334, 40), DateTextOf(posted) + std::string(15, ' '));
      EXPECT_EQ(Int(m, 486, 2), Int(m, 248, 2));  // OriginNetwork follows FromNetwork
      EXPECT_EQ(Field(m, 260, 8), std::string(8, '\0'));
      EXPECT_EQ(Field(m, 382, 76), std::string(76, ' '));
    }
    // Echo tags: "n=TAG description" for the networks carrying the area.
    const fs::path net_file = host.message_dir() / (name + ".NET");
    // An area may lack this file, and then there are no tags to check.
    if (fs::exists(net_file)) {
      for (const std::string& line : Lines(ReadBytes(net_file))) {
        const int network = std::stoi(line.substr(0, line.find('=')));
        EXPECT_TRUE(network == 1 || network == 2) << line;
        EXPECT_NE(line.find('.'), std::string::npos) << line;
      }
    }
  }

  EXPECT_EQ(Lines(ReadBytes(host.data_dir() / "networks.lst")),
            (std::vector<std::string>{"1,1,Ombraweave", "2,2,Lattice Relay"}));
  for (int n : {1, 2}) {
    const auto lines = Lines(ReadBytes(host.data_dir() / ("net." + std::to_string(n))));
    ASSERT_EQ(lines.size(), 2u);
    // rfind limited to position 0 is a prefix check; what follows the colon is left open.
    EXPECT_EQ(lines[0].rfind("systemid=" + std::to_string(n) + ":", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "netdir=C:\\BBS\\NET" + std::to_string(n));
    EXPECT_TRUE(fs::is_directory(host.main_dir() / ("NET" + std::to_string(n))));
  }

  const std::vector<std::string> users =
      Records(ReadBytes(host.data_dir() / "USERFILE.DAT"), kUser);
  ASSERT_EQ(users.size(), 5u);
  EXPECT_EQ(Field(users[0], 40, 40), "Morgan Vale" + std::string(29, ' '));
  EXPECT_FALSE(fs::exists(host.data_dir() / "PEXOR.REP"));
  EXPECT_FALSE(fs::exists(host.data_dir() / "LOCAL.NET"));
}

std::vector<std::int64_t> AgesOf(const fs::path& base) {
  std::vector<std::int64_t> ages;
  for (const std::string& m : Records(ReadBytes(base), kHeader))
    ages.push_back(AgeOf(Int(m, 252, 4)));
  return ages;
}

// Area 1 takes its ages from the list in the order given, area 2 has an empty list, and area 3,
// without --ages, is filled from --messages and the shares.
TEST(Hostgen, ExactAgesAndShares) {
  Host exact({"--areas", "3", "--ages", "1=0,2,1500,1501,-1", "--ages", "2=", "--messages", "50",
              "--future-share", "0.5", "--old-share", "0.5"});
  EXPECT_EQ(AgesOf(exact.message_dir() / "CHAT1.DAT"),
            (std::vector<std::int64_t>{0, 2, 1500, 1501, -1}));
  EXPECT_TRUE(fs::exists(exact.message_dir() / "SYSP2.DAT"));
  EXPECT_EQ(fs::file_size(exact.message_dir() / "SYSP2.DAT"), 0u);
  const std::vector<std::int64_t> shared = AgesOf(exact.message_dir() / "GAME3.DAT");
  ASSERT_EQ(shared.size(), 50u);
  int future = 0;
  for (std::int64_t age : shared) {
    // The shares add up to 1, so no ordinary message remains: an age is 1 to 30 days ahead, or
    // 1501 to 3501 days back.
    EXPECT_TRUE((age >= -30 && age <= -1) || (age > 1500 && age <= 3501)) << age;
    future += age < 0;
  }
  // About 25 of 50 are expected; 6 to 44 pass, so the check does not rest on the exact draws.
  EXPECT_GT(future, 5);
  EXPECT_LT(future, 45);

  // With --max-age 0, a message that slipped over midnight would show up as -1 or 1.
  Host ordinary({"--areas", "1", "--messages", "300", "--max-age", "0", "--future-share", "0",
                 "--old-share", "0"});
  EXPECT_EQ(AgesOf(ordinary.message_dir() / "CHAT1.DAT"), std::vector<std::int64_t>(300, 0));
}

TEST(Hostgen, BareSlotsAndMixedCase) {
  Host bare({"--areas", "2", "--slots", "bare", "--mixed-case"});
  const std::string bare_paths = ReadBytes(bare.main_dir() / "syspaths.cfg");
  EXPECT_EQ(Trimmed(Field(bare_paths, 0, 40)), "\\BBS");
  EXPECT_EQ(Trimmed(Field(bare_paths, 280, 40)), "\\BBS\\MSGS");
  const auto areas = Records(ReadBytes(bare.main_dir() / "database.cfg"), kArea);
  EXPECT_EQ(Field(areas[0], 0, 8), "Chat1   ");
  EXPECT_EQ(Field(areas[1], 0, 8), "Sysp2   ");
  EXPECT_EQ(ListDirectory(bare.message_dir()).size(), 4u);
  EXPECT_TRUE(fs::exists(bare.message_dir() / "chat1.dat"));
  EXPECT_TRUE(fs::exists(bare.message_dir() / "SYSP2.DAT"));
  // The spelling asked for differs from the one on disk, so the lookup must ignore case and return
  // the name as stored.
  EXPECT_EQ(FindEntryNoCase(bare.message_dir(), "Sysp2.dat"), bare.message_dir() / "SYSP2.DAT");
}

TEST(Hostgen, NativeSlotsNameTheTreeItself) {
  {
    // Measures a sample path before the host is built: a native slot holds 40 characters, and the
    // generator refuses longer paths with status 2.
    const TempTree probe;
    if ((probe.path() / "host/BBS/DOORS").string().size() > 40) {
      GTEST_SKIP() << "the temp directory is too deep for 40-character slots";
    }
  }
  Host native({"--areas", "1", "--slots", "native", "--networks", "2"});
  const std::string paths = ReadBytes(native.main_dir() / "syspaths.cfg");
  const std::string root = native.drive().string();
  EXPECT_EQ(Trimmed(Field(paths, 0, 40)), root + "/BBS");
  EXPECT_EQ(Trimmed(Field(paths, 80, 40)), root + "/BBS/DATA");  // no trailing "/"
  EXPECT_EQ(Lines(ReadBytes(native.data_dir() / "net.2"))[1], "netdir=" + root + "/BBS/NET2");
}

TEST(Hostgen, PendingReportSpoolAndTotalSize) {
  Host host({"--areas", "5", "--total-size", "58200", "--pending-report", "1994-08-30", "--spool",
             "5000", "--sysop", "Ada Quill"});
  std::uint64_t total = 0;
  for (const std::string& name : ListDirectory(host.message_dir())) {
    // Other files in the directory do not count towards --total-size.
    if (name.ends_with(".DAT"))
      total += fs::file_size(host.message_dir() / name);
  }
  EXPECT_EQ(total, 58200u);  // 100 whole records

  const std::vector<std::string> report = Lines(ReadBytes(host.data_dir() / "PEXOR.REP"));
  ASSERT_GE(report.size(), 5u);
  EXPECT_EQ(report[0].size(), 79u);
  EXPECT_EQ(report[0].substr(68), "30 Aug 1994");
  EXPECT_EQ(report[0].substr(0, 26), "PEXOR Message Flow 7.00.01");

  // Entries of a header and TextLength bytes fill the spool exactly.
  const std::string spool = ReadBytes(host.data_dir() / "LOCAL.NET");
  ASSERT_EQ(spool.size(), 5000u);
  std::size_t at = 0;
  int entries = 0;
  while (at < spool.size()) {
    ASSERT_LE(at + kHeader, spool.size());
    EXPECT_EQ(Field(spool, at + 470, 8), "EMAIL   ");
    EXPECT_EQ(Trimmed(Field(spool, at + 48, 40)), "Ada Quill");
    // The text length sits at offset 482. With a length of 1918 the step is 582 + 1918 = 2500, and
    // two such entries end exactly at 5000.
    at += kHeader + static_cast<std::size_t>(Int(spool, at + 482, 4));
    ++entries;
  }
  EXPECT_EQ(at, spool.size());
  EXPECT_GE(entries, 2);

  EXPECT_EQ(Trimmed(Field(ReadBytes(host.data_dir() / "USERFILE.DAT"), 40, 40)), "Ada Quill");
}

TEST(Hostgen, UsageErrorsLoseNothing) {
  const TempTree tree;
  const struct {
    std::vector<std::string> args;
    // Text that stderr must contain. "--out" also marks the case that runs without an output
    // directory.
    std::string named;
  } cases[] = {
      {{}, "--out"},
      {{"--areas", "x"}, "--areas"},
      {{"--areas", "10000"}, "--areas"},
      {{"--messages", "9-3"}, "--messages"},
      {{"--today", "2024-02-30"}, "--today"},
      {{"--future-share", "0.7", "--old-share", "0.7"}, "share"},
      {{"--slots", "unix"}, "--slots"},
      {{"--spool", "100"}, "--spool"},
      {{"--areas", "2", "--ages", "3=1"}, "--ages"},
      {{"--bogus", "1"}, "--bogus"},
      {{"--areas"}, "--areas"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // Goes in front so that the lone --areas stays last and has no value; placed behind it, --out
    // could be read as that value.
    if (c.named != "--out")
      args.insert(args.begin(), {"--out", (tree.path() / "host").string()});
    const RunResult run = RunHostgen(args);
    EXPECT_EQ(run.exit_status, 2) << c.named;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
  // One look after the loop is enough, because the cases share one target and a directory left by
  // an earlier one would still be there.
  EXPECT_TRUE(ListDirectory(tree.path()).empty());

  // A second tree over an existing one is refused, and the first stays as it was.
  Host host({"--areas", "2"});
  const std::string before = ReadBytes(host.main_dir() / "database.cfg");
  // Five areas would make database.cfg 655 bytes instead of 262, so an overwrite would show.
  const RunResult again = RunHostgen({"--out", host.drive().string(), "--areas", "5"});
  EXPECT_EQ(again.exit_status, 2);
  EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
  EXPECT_EQ(ReadBytes(host.main_dir() / "database.cfg"), before);

  // The last directory name alone has 40 characters, so the path is too long wherever the temp
  // directory lies.
  const RunResult too_long =
      RunHostgen({"--out", (tree.path() / std::string(40, 'd')).string(), "--slots", "native"});
  EXPECT_EQ(too_long.exit_status, 2);
  EXPECT_NE(too_long.err.find("40 characters"), std::string::npos) << too_long.err;

  EXPECT_EQ(RunHostgen({"--help"}).out.find("Usage: pexor-hostgen --out DIR"), 0u);
}

}  // namespace
}  // namespace pexor::testing
