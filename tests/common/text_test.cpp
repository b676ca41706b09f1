/*
 * Checks the text helpers on tables and single strings, each function called directly with no
 * shared state. Searches ignore case and give a position counted from 1, with 0 for a key that is
 * absent, and the extraction functions cut text before, after or between such keys. The number
 * tests go both ways, from integers to text and from the front of a text to a double, which is
 * then rounded into 16 or 32 bits. The last test builds one command line from an argument array.
 */
#include "common/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pexor {
namespace {

TEST(FindNoCase, FindsKeyAnywhereIgnoringCase) {
  struct Case {
    const char* text;
    const char* key;
    // Counted from 1, so "NETWORKID=" in "3 networkid=2" is at 3; a key longer than its text gives
    // 0.
    std::size_t position;
  } cases[] = {
      {"A /FLOWX", "/FLOW", 3},
      {"3 networkid=2", "NETWORKID=", 3},
      {"abc", "ABC", 1},
      {"abc", "abcd", 0},
      {"", "X", 0},
      {"XYZ", "Z", 3},
      {"a[b", "A[B", 1},
      {"\xe4x", "\xc4X", 0},  // only a-z fold
      {"/echotag", "/ECHOTAG", 1},
      {"NO", "YES", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindNoCase(c.text, c.key), c.position) << c.text << " / " << c.key;
  }
}

TEST(LetterCase, OnlyTheAsciiLettersChange) {
  // The characters @, [, ` and { sit directly beside the letter ranges in ASCII, so a range check
  // that is off by one would change them.
  const std::string bytes = std::string("aZ09 @[`{\x80\xE4", 11);
  EXPECT_EQ(UpperAscii(bytes), std::string("AZ09 @[`{\x80\xE4", 11));
  EXPECT_EQ(LowerAscii(bytes), std::string("az09 @[`{\x80\xE4", 11));
}

TEST(TextExtraction, BeforeAfterBetween) {
  EXPECT_EQ(TextAfter("2,1,Name", ","), "1,Name");
  EXPECT_EQ(TextAfter("no comma", ","), "no comma");
  EXPECT_EQ(TextBefore("no comma", ","), "no comma");
  EXPECT_EQ(TextBefore(",lead", ","), "");
  EXPECT_EQ(TextAfter("x NetworkID=3 /FLOW", "networkid="), "3 /FLOW");
  // Without the key, everything before the first delimiter of the whole text.
  EXPECT_EQ(TextBetween("abc def", "=", " "), "abc");
  // The end delimiter is looked for after the key: the text after "=" is "INTL.CHAT Talk", which
  // is cut at its blank.
  EXPECT_EQ(TextBetween("3=INTL.CHAT Talk", "=", " "), "INTL.CHAT");
  EXPECT_EQ(TextBetween("NetDir=C:\\NET\r\nx", "NETDIR=", "\r"), "C:\\NET");
  // With no "\r" after the key, the rest of the text is the result.
  EXPECT_EQ(TextBetween("netdir=tail", "NETDIR=", "\r"), "tail");
  // Extractions keep the letters' case.
  EXPECT_EQ(TextAfter("Key=MixedCase", "KEY="), "MixedCase");
}

TEST(NumberToText, NoLeadingBlank) {
  EXPECT_EQ(IntToText(-5), "-5");
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(32767), "32767");
  EXPECT_EQ(IntToText(-32768), "-32768");
  EXPECT_EQ(LongToText(0), "0");
  // Written as a subtraction because 2147483648 alone does not fit a 32-bit int, so negating it
  // would not give an int constant.
  EXPECT_EQ(LongToText(-2147483647 - 1), "-2147483648");
}

TEST(LeadingNumber, ReadsTheNumberAtTheFront) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"3 /FLOW", 3}, {"NETWORKID=3", 0}, {"  42x", 42},     {"1 2", 12},  {"1 2 /FLOW", 12},
      {"2.5", 2.5},   {"-7", -7},         {"+8", 8},         {"- 3", -3},  {"\t\r\n5", 5},
      {"", 0},        {".5", 0.5},        {".", 0},          {"-", 0},     {"1E3", 1000},
      {"1e", 1},      {"2E+", 2},         {"1.5E-1x", 0.15}, {"1D2", 100}, {"12/3", 12},
      {"1.2.3", 1.2}, {"3-4", 3},         {"0x10", 0},       {"abc", 0},
  };
  // Blanks are skipped even between digits, so "1 2" reads as 12, and an exponent without digits
  // is dropped, so "1e" reads as 1.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(Rounding, HalvesGoToEvenAndValuesSaturate) {
  struct Case {
    double value;
    std::int16_t as16;
    std::int32_t as32;
  } cases[] = {
      {2.5, 2, 2},
      {3.5, 4, 4},
      {-2.5, -2, -2},
      {0.4999, 0, 0},
      {2.6, 3, 3},
      {40000, 32767, 40000},
      {-40000, -32768, -40000},
      {1e12, 32767, 2147483647},
      {-1e12, -32768, -2147483647 - 1},
      {std::numeric_limits<double>::infinity(), 32767, 2147483647},
      {32767.4, 32767, 32767},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToInt16(c.value), c.as16) << c.value;
    EXPECT_EQ(RoundToInt32(c.value), c.as32) << c.value;
  }
  // The exponent is beyond the range of a double, yet the two functions together must still end at
  // the 16-bit maximum.
  EXPECT_EQ(RoundToInt16(LeadingNumber("1E999")), 32767);
}

TEST(CommandLine, JoinsTrimsAndCapitalises) {
  const char* args[] = {"pexor", "  3", "networkId=2", "/flow\xe4"};
  // The program name in args[0] is left out, leading blanks go, and the byte \xe4 is not folded.
  EXPECT_EQ(CommandLine(4, args), "3 NETWORKID=2 /FLOW\xe4");
  const char* with_cr[] = {"pexor", "1", "a\rb", "c"};
  // A carriage return ends the line, dropping the "b" after it and the whole next argument.
  EXPECT_EQ(CommandLine(4, with_cr), "1 A");
  const char* none[] = {"pexor"};
  EXPECT_EQ(CommandLine(1, none), "");
  const char* blanks[] = {"pexor", "   "};
  EXPECT_EQ(CommandLine(2, blanks), "");
  const char* empty_first[] = {"pexor", "", "x"};
  EXPECT_EQ(CommandLine(3, empty_first), "X");
}

}  // namespace
}  // namespace pexor
