/*
 * Checks the ordering of CR LF lines by a key that runs from a given column to the end of the
 * line, first on strings and then on files. The string tests build lines, order them with
 * OrderLines and compare the result split up again; they cover ties, letter case, NUL bytes and
 * short lines. The file tests check that AppendOrderedLines adds the ordered lines after existing
 * text, and that a failure leaves the source and an ordinary destination file unchanged.
 */
#include "common/line_ordering.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/open_file.hpp"
#include "platform/errors.hpp"
#include "platform/process.hpp"
#include "support/channel_fixture.hpp"
#include "support/posix_fixtures.hpp"

namespace pexor {
namespace {

namespace fs = std::filesystem;

// Text wider than the field is kept whole; without the check the unsigned subtraction would wrap
// round.
std::string Right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// A line laid out as the report's area lines are.
std::string AreaLine(const std::string& title, int posts, int max_age, int min_age,
                     const std::string& average, const std::string& flow) {
  // The title fills columns 1 to 32 and three blanks precede each field. The key columns used
  // below, 51, 60 and 71, are the first of the blanks before MinAge (54 to 59), AverageAge (63 to
  // 70) and Flow (74 to 78). Right alignment lets a comparison of bytes order the numbers: a blank
  // sorts before a digit, so 3 comes before 12.
  std::string line = title;
  line.resize(32, ' ');
  line += "   " + Right(std::to_string(posts), 6) + "   " + Right(std::to_string(max_age), 6) +
          "   " + Right(std::to_string(min_age), 6) + "   " + Right(average, 8) + "   " +
          Right(flow, 5);
  return line;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  // Text left after the last CR LF would be missing from the result, so it is reported here.
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

// Area lines whose fields tie in every combination the four key columns see; the
// titles tell the original order.
std::vector<std::string> TiedAreaLines() {
  return {
      AreaLine("A1 first", 10, 5, 3, "4.0", "2.5"),  AreaLine("A2 second", 20, 9, 3, "4.0", "2.5"),
      AreaLine("A3 third", 10, 5, 12, "4.0", "2.5"), AreaLine("A4 fourth", 30, 7, 3, "6.0", "2.5"),
      AreaLine("A1 first", 10, 5, 3, "4.0", "9.9"),  AreaLine("A6 sixth", 40, 9, 12, "4.0", "2.5"),
  };
}

// Descending is not ascending read backwards, since ties keep their input order both ways. From
// column 51 descending, 2 and 5 lead with MinAge 12, 3 follows with average 6.0, then 4 with Flow
// 9.9, and 0 and 1 tie in their original order.
TEST(OrderLines, EqualKeysKeepTheirOrderUnderEveryKeyColumnBothWays) {
  const std::vector<std::string> in = TiedAreaLines();
  const std::string text = Joined(in);
  const struct {
    std::int32_t column;
    bool descending;
    std::vector<int> order;  // indexes into in
  } cases[] = {
      {1, false, {0, 4, 1, 2, 3, 5}},  // by title, then the rest of the line
      {1, true, {5, 3, 2, 1, 4, 0}},
      {51, true, {2, 5, 3, 4, 0, 1}},  // MinAge, then AverageAge, then Flow
      {51, false, {0, 1, 4, 3, 2, 5}},
      {60, true, {3, 4, 0, 1, 2, 5}},  // AverageAge, then Flow
      {60, false, {0, 1, 2, 5, 4, 3}},
      {71, true, {4, 0, 1, 2, 3, 5}},  // Flow alone
      {71, false, {0, 1, 2, 3, 5, 4}},
      {200, false, {0, 1, 2, 3, 4, 5}},  // every key empty
      {200, true, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    for (int i : c.order)
      expected.push_back(in[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Lines(OrderLines(text, c.column, c.descending)), expected)
        << "column " << c.column << (c.descending ? " descending" : " ascending");
  }
}

// The bytes of [, _ and ` lie between Z and a, so they sort after the letters only because letters
// compare as capitals. The byte 0xe4 would come first if it were compared as a signed char.
TEST(OrderLines, LettersCompareAsCapitalsAndOtherBytesByUnsignedValue) {
  const std::vector<std::string> in = {"zoo",      "[bracket", "Apple", "_under", "apple",
                                       "\xe4rger", "Zebra",    "`tick", "APPLE",  "Z"};
  EXPECT_EQ(Lines(OrderLines(Joined(in), 1, false)),
            (std::vector<std::string>{"Apple", "apple", "APPLE", "Z", "Zebra", "zoo", "[bracket",
                                      "_under", "`tick", "\xe4rger"}));
  EXPECT_EQ(Lines(OrderLines(Joined(in), 1, true)),
            (std::vector<std::string>{"\xe4rger", "`tick", "_under", "[bracket", "zoo", "Zebra",
                                      "Z", "Apple", "apple", "APPLE"}));
}

TEST(OrderLines, OnlyCrLfSplitsLines) {
  // A lone CR or LF stays inside its line, and the unterminated last line gains a CR LF.
  EXPECT_EQ(OrderLines("b\rx\r\na\ny\r\nc", 1, false), "a\ny\r\nb\rx\r\nc\r\n");
  // Empty input has no line, so no CR LF is added.
  EXPECT_EQ(OrderLines("", 1, false), "");
  EXPECT_EQ(OrderLines("\r\n\r\n", 1, true), "\r\n\r\n");
  // A short line has an empty key: first ascending, last descending.
  EXPECT_EQ(OrderLines("xxB\r\nx\r\nxxA\r\n", 3, false), "x\r\nxxA\r\nxxB\r\n");
  EXPECT_EQ(OrderLines("xxB\r\nx\r\nxxA\r\n", 3, true), "xxB\r\nxxA\r\nx\r\n");
}

TEST(OrderLines, KeysAlikeInTheirFirstBytesAndKeysWithNulBytes) {
  // Keys that differ only past their eighth byte, or by length, or by NUL bytes that
  // look like the end of a shorter key.
  using namespace std::string_literals;
  // Keys start at column 3, after the two dashes. The s suffix keeps the NUL bytes, at which a
  // plain literal would be cut off.
  const std::vector<std::string> in = {
      "--abcdefgh2", "--ABCDEFGH1", "--abcdefgh", "--abcdefgh10", "--ab\0"s,
      "--ab",        "--ab\0\0x"s,  "--ab\0\0"s,  "--abcdefgH1",  "--abcdefgh1\0"s,
  };
  // A key that is the beginning of another comes first. After abcdefgh1, a NUL sorts before the
  // digit 0, and abcdefgh10 precedes abcdefgh2 because the ninth byte decides.
  const std::vector<std::string> ascending = {
      "--ab",        "--ab\0"s,     "--ab\0\0"s,      "--ab\0\0x"s,   "--abcdefgh",
      "--ABCDEFGH1", "--abcdefgH1", "--abcdefgh1\0"s, "--abcdefgh10", "--abcdefgh2",
  };
  EXPECT_EQ(Lines(OrderLines(Joined(in), 3, false)), ascending);
  // Descending keeps equal keys in their order too ("--ABCDEFGH1" before "--abcdefgH1").
  const std::vector<std::string> descending = {
      "--abcdefgh2", "--abcdefgh10", "--abcdefgh1\0"s, "--ABCDEFGH1", "--abcdefgH1",
      "--abcdefgh",  "--ab\0\0x"s,   "--ab\0\0"s,      "--ab\0"s,     "--ab",
  };
  EXPECT_EQ(Lines(OrderLines(Joined(in), 3, true)), descending);
}

using AppendOrderedLinesTest = testing::ChannelTest;

TEST_F(AppendOrderedLinesTest, AppendsAfterTheHeadingWritesNoTraceLineAndKeepsTheSource) {
  Write("work/pexor.sor", "b\r\na\r\nc\r\n");
  Write("pexor.txt", "Title\r\nHeading\r\n");
  channels_.OpenTraceLog("PEXOR2.LOG");
  AppendOrderedLines(channels_, "WORK\\PEXOR.SOR", "PEXOR.TXT", 1, true);
  EXPECT_EQ(Read("pexor.txt"), "Title\r\nHeading\r\nc\r\nb\r\na\r\n");
  EXPECT_EQ(Read("work/pexor.sor"), "b\r\na\r\nc\r\n");
  // The log is open, yet neither file leaves a line in it, unlike files opened through OpenFile.
  EXPECT_EQ(Read("PEXOR2.LOG"), "");
  // Channel 1 being free again shows that nothing was left open.
  EXPECT_EQ(channels_.LowestFree(), 1);
}

TEST_F(AppendOrderedLinesTest, AFailureIsAFileErrorAndLeavesTheSourceInPlace) {
  Write("pexor.txt", "head\r\n");
  EXPECT_THROW(AppendOrderedLines(channels_, "absent.sor", "pexor.txt", 1, false), FileError);
  EXPECT_EQ(Read("pexor.txt"), "head\r\n");
  // A missing source must not be created by the attempt to read it.
  EXPECT_FALSE(Has("absent.sor"));

  Write("pexor.sor", "b\r\na\r\n");
  // This device accepts an open but refuses writes as if the disk were full.
  fs::create_symlink("/dev/full", tree_ / "start/full.txt");
  EXPECT_THROW(AppendOrderedLines(channels_, "pexor.sor", "full.txt", 1, false), FileError);
  EXPECT_EQ(Read("pexor.sor"), "b\r\na\r\n");
  EXPECT_EQ(channels_.LowestFree(), 1);

  // Writing past a file size limit raises a signal that by default ends the process; it has to be
  // ignored for the write to return an error instead.
  IgnoreWriteSignals();
  {
    testing::ScopedFileSizeLimit limit(9);  // room for half of the lines only
    EXPECT_THROW(AppendOrderedLines(channels_, "pexor.sor", "pexor.txt", 1, false), FileError);
  }
  // The heading takes 6 of the 9 bytes, so 3 of the 6 new ones fit; whatever was written must be
  // cut off again.
  EXPECT_EQ(Read("pexor.txt"), "head\r\n");
  EXPECT_EQ(Read("pexor.sor"), "b\r\na\r\n");
}

}  // namespace
}  // namespace pexor
