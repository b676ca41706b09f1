/*
 * Checks the 582-byte message header against its byte layout and the two forms in which a posting
 * time is stored. Random records go through decoding and encoding to show that no byte is lost,
 * and a filled header is then compared piece by piece at fixed offsets. Short input is read as if
 * zero bytes followed it. The time tests start from a local date and time and expect seconds in a
 * 32-bit field and a readable text, which is also followed into the encoded header.
 */
#include "host/message_header.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/random_bytes.hpp"

namespace pexor {
namespace {

std::string View(const MessageHeaderBytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Builds the number from the lowest byte up, so the result does not depend on the machine's byte
// order. Each byte passes through unsigned char first; otherwise a byte such as 0xFD could be
// sign-extended and set all the higher bits.
std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  }
  return static_cast<std::int32_t>(v);
}

TEST(MessageHeader, DecodeThenEncodeGivesBackEveryByte) {
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    const std::string record = RandomBytes(kMessageHeaderSize, seed);
    EXPECT_EQ(View(EncodeMessageHeader(DecodeMessageHeader(record))), record) << "seed " << seed;
    // PostedTimeOf takes the time straight from the raw record, so it must agree with the full
    // decoding.
    EXPECT_EQ(PostedTimeOf(record), DecodeMessageHeader(record).PostedTime);
  }
}

TEST(MessageHeader, ShortRecordReadsZeroPastItsEnd) {
  // 254 bytes end in the middle of PostedTime, which starts at offset 252.
  std::string record = RandomBytes(254, 7);
  const MessageHeader h = DecodeMessageHeader(record);
  std::string expected = record + std::string(kMessageHeaderSize - record.size(), '\0');
  EXPECT_EQ(View(EncodeMessageHeader(h)), expected);
  // Two of the four PostedTime bytes are present.
  EXPECT_EQ(PostedTimeOf(record), Int32At(expected, kPostedTimeOffset));
  EXPECT_EQ(PostedTimeOf(""), 0);
}

TEST(MessageHeader, FieldsLandAtTheirOffsets) {
  MessageHeader h;
  h.FromUser = 0x01020304;
  h.ToUser = -2;
  h.FromName = std::string(40, 'a') + "EXTRA";  // 45 characters: the last five go
  h.FromSystemId = "1:234/5";
  h.FromNetwork = -3;
  h.ToNetwork = 0x1234;
  h.PostedTime = 778341909;
  h.RandomTag = 999999999;
  h.Subject = "PEXOR Daily Report for 30 Aug 1994";
  h.PostedDateText = "Tue Aug 30, 1994 14:05:09";
  h.MessageKind = "EMAIL";
  h.TextLength = 4321;
  h.OriginNetwork = 3;
  const std::string b = View(EncodeMessageHeader(h));
  ASSERT_EQ(b.size(), 582u);
  // The lowest byte comes first: 0x01020304 is stored as 04 03 02 01.
  EXPECT_EQ(b.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(Int32At(b, 4), -2);
  EXPECT_EQ(b.substr(8, 40), std::string(40, 'a'));
  EXPECT_EQ(b.substr(48, 40), std::string(40, ' '));  // empty ToName
  EXPECT_EQ(b.substr(88, 80), "1:234/5" + std::string(73, ' '));
  EXPECT_EQ(b.substr(168, 80), std::string(80, ' '));
  // Two 16-bit fields side by side: -3 is 0xFFFD, stored as FD FF, and 0x1234 is stored as 34 12.
  EXPECT_EQ(b.substr(248, 4), std::string("\xFD\xFF\x34\x12", 4));
  EXPECT_EQ(Int32At(b, 252), 778341909);
  EXPECT_EQ(Int32At(b, 256), 999999999);
  // Unset stretches come in two kinds, zero bytes here and blanks further down, and encoding must
  // keep them apart.
  EXPECT_EQ(b.substr(260, 8), std::string(8, '\0'));
  EXPECT_EQ(b.substr(268, 64), FixedText("PEXOR Daily Report for 30 Aug 1994", 64));
  EXPECT_EQ(b.substr(332, 2), std::string(2, '\0'));
  EXPECT_EQ(b.substr(334, 40), "Tue Aug 30, 1994 14:05:09" + std::string(15, ' '));
  EXPECT_EQ(b.substr(374, 8), std::string(8, '\0'));
  EXPECT_EQ(b.substr(382, 76), std::string(76, ' '));  // Reserved4 and Reserved5
  EXPECT_EQ(b.substr(458, 12), std::string(12, '\0'));
  EXPECT_EQ(b.substr(470, 8), "EMAIL   ");
  EXPECT_EQ(b.substr(478, 4), std::string(4, '\0'));
  EXPECT_EQ(Int32At(b, 482), 4321);
  // The length is given because the literal contains a zero byte, at which the string would
  // otherwise end.
  EXPECT_EQ(b.substr(486, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(b.substr(488, 6), std::string(6, '\0'));
  EXPECT_EQ(b.substr(494, 88), std::string(88, ' '));  // Reserved9 and Reserved10
}

// The count is the length divided by 582 and rounded down: 1000 bytes hold one whole header and
// 418 bytes that do not count. A negative length gives 0.
TEST(MessageHeader, CountDropsAnIncompleteRecord) {
  const struct {
    std::int64_t length;
    std::int64_t count;
  } cases[] = {
      {0, 0}, {581, 0}, {582, 1}, {1000, 1}, {1164, 2}, {-1, 0}, {582LL * 3'000'000, 3'000'000}};
  for (const auto& c : cases)
    EXPECT_EQ(MessageHeaderCount(c.length), c.count) << c.length;
}

LocalDateTime At(int year, int month, int day, int hour, int minute, int second) {
  return LocalDateTime{year, month, day, hour, minute, second};
}

// Day 0 is 31 December 1969, so each value is 86,400 more than the Unix time of the same clock
// reading. That is why the 32-bit limit falls on 18 January 2038, a day before the usual one.
TEST(PostedTimeNow, SecondsSinceTheAgeBaseDate) {
  const struct {
    LocalDateTime when;
    std::int32_t posted;
  } cases[] = {
      {At(1994, 8, 30, 14, 5, 9), 778'341'909},
      {At(1970, 1, 1, 0, 0, 0), 86'400},
      {At(1969, 12, 31, 23, 59, 59), 86'399},
      {At(1969, 12, 31, 0, 0, 0), 0},
      {At(2001, 3, 5, 9, 0, 0), 983'869'200},
      // The last moment a signed 32-bit field holds, and the next one wrapping.
      {At(2038, 1, 18, 3, 14, 7), 2'147'483'647},
      {At(2038, 1, 18, 3, 14, 8), -2'147'483'647 - 1},
      // 4,102,531,200 seconds, kept as its low 32 bits.
      {At(2100, 1, 1, 0, 0, 0), -192'436'096},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PostedTimeNow(c.when), c.posted) << DateText(c.when) << " " << c.when.hour;
  }
}

// The day always takes two digits, as in Mar 05, which keeps these texts at 25 characters.
TEST(PostedDateTextNow, WeekdayMonthDayYearAndTime) {
  EXPECT_EQ(PostedDateTextNow(At(1994, 8, 30, 14, 5, 9)), "Tue Aug 30, 1994 14:05:09");
  EXPECT_EQ(PostedDateTextNow(At(2001, 3, 5, 9, 0, 0)), "Mon Mar 05, 2001 09:00:00");
  EXPECT_EQ(PostedDateTextNow(At(1969, 12, 31, 23, 59, 59)), "Wed Dec 31, 1969 23:59:59");

  MessageHeader h;
  h.PostedDateText = PostedDateTextNow(At(2001, 3, 5, 9, 0, 0));
  // The 25 characters are followed by 15 blanks to fill the 40-byte field.
  EXPECT_EQ(View(EncodeMessageHeader(h)).substr(334, 40),
            "Mon Mar 05, 2001 09:00:00" + std::string(15, ' '));
}

}  // namespace
}  // namespace pexor
