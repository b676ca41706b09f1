/*
 * Converts the message header between its raw bytes and MessageHeader through one table of field
 * positions, and works out the two posting-time values that go into it. Decoder and encoder take
 * the same fields in the same order, so a new or moved field has to change in the table, the
 * struct and both functions together. Both time functions take the day from DateText and the time
 * of day straight from the given LocalDateTime, so passing them the same one keeps the number and
 * the text in step.
 */
#include "host/message_header.hpp"

#include <cstdio>

#include "common/dates.hpp"
#include "common/text.hpp"

namespace pexor {

namespace {

// Offset and width of every field, in record order.
struct Field {
  std::size_t offset;
  std::size_t width;
};
constexpr Field kFromUser{0, 4};
constexpr Field kToUser{4, 4};
constexpr Field kFromName{8, 40};
constexpr Field kToName{48, 40};
constexpr Field kFromSystemId{88, 80};
constexpr Field kToSystemId{168, 80};
constexpr Field kFromNetwork{248, 2};
constexpr Field kToNetwork{250, 2};
// The offset comes from the header because PostedTimeOf reads the same four bytes without a full
// decode; kTextLength shares its offset with TextLengthOf in the same way.
constexpr Field kPostedTime{kPostedTimeOffset, 4};
constexpr Field kRandomTag{256, 4};
constexpr Field kReserved1{260, 8};
constexpr Field kSubject{268, 64};
constexpr Field kReserved2{332, 2};
constexpr Field kPostedDateText{334, kPostedDateTextWidth};
constexpr Field kReserved3{374, 8};
constexpr Field kReserved4{382, 12};
constexpr Field kReserved5{394, 64};
constexpr Field kReserved6{458, 12};
constexpr Field kMessageKind{470, 8};
constexpr Field kReserved7{478, 4};
constexpr Field kTextLength{kTextLengthOffset, 4};
constexpr Field kOriginNetwork{486, 2};
constexpr Field kReserved8{488, 6};
constexpr Field kReserved9{494, 24};
constexpr Field kReserved10{518, 64};
// Checks the end of the last field only, 518 + 64 = 582; that each field starts where the one
// before it ends has to be kept by hand.
static_assert(kReserved10.offset + kReserved10.width == kMessageHeaderSize);

std::string Text(std::string_view record, Field field) {
  return GetText(record, field.offset, field.width);
}

void PutText(std::span<char> record, Field field, std::string_view value) {
  // The qualifier is needed: inside this unnamed namespace the plain name finds the three-argument
  // PutText, which hides the four-argument writer.
  pexor::PutText(record, field.offset, field.width, value);
}

}  // namespace

MessageHeader DecodeMessageHeader(std::string_view record) {
  MessageHeader h;
  h.FromUser = GetInt32(record, kFromUser.offset);
  h.ToUser = GetInt32(record, kToUser.offset);
  h.FromName = Text(record, kFromName);
  h.ToName = Text(record, kToName);
  h.FromSystemId = Text(record, kFromSystemId);
  h.ToSystemId = Text(record, kToSystemId);
  h.FromNetwork = GetInt16(record, kFromNetwork.offset);
  h.ToNetwork = GetInt16(record, kToNetwork.offset);
  h.PostedTime = GetInt32(record, kPostedTime.offset);
  h.RandomTag = GetInt32(record, kRandomTag.offset);
  // The width is a template argument, so a byte block whose table width differs from its array in
  // MessageHeader does not compile.
  h.Reserved1 = GetBytes<kReserved1.width>(record, kReserved1.offset);
  h.Subject = Text(record, kSubject);
  h.Reserved2 = GetInt16(record, kReserved2.offset);
  h.PostedDateText = Text(record, kPostedDateText);
  h.Reserved3 = GetBytes<kReserved3.width>(record, kReserved3.offset);
  h.Reserved4 = Text(record, kReserved4);
  h.Reserved5 = Text(record, kReserved5);
  h.Reserved6 = GetBytes<kReserved6.width>(record, kReserved6.offset);
  h.MessageKind = Text(record, kMessageKind);
  h.Reserved7 = GetBytes<kReserved7.width>(record, kReserved7.offset);
  h.TextLength = GetInt32(record, kTextLength.offset);
  h.OriginNetwork = GetInt16(record, kOriginNetwork.offset);
  h.Reserved8 = GetBytes<kReserved8.width>(record, kReserved8.offset);
  h.Reserved9 = Text(record, kReserved9);
  h.Reserved10 = Text(record, kReserved10);
  return h;
}

MessageHeaderBytes EncodeMessageHeader(const MessageHeader& h) {
  MessageHeaderBytes bytes{};
  const std::span<char> record(bytes);
  PutInt32(record, kFromUser.offset, h.FromUser);
  PutInt32(record, kToUser.offset, h.ToUser);
  PutText(record, kFromName, h.FromName);
  PutText(record, kToName, h.ToName);
  PutText(record, kFromSystemId, h.FromSystemId);
  PutText(record, kToSystemId, h.ToSystemId);
  PutInt16(record, kFromNetwork.offset, h.FromNetwork);
  PutInt16(record, kToNetwork.offset, h.ToNetwork);
  PutInt32(record, kPostedTime.offset, h.PostedTime);
  PutInt32(record, kRandomTag.offset, h.RandomTag);
  PutBytes(record, kReserved1.offset, h.Reserved1);
  PutText(record, kSubject, h.Subject);
  PutInt16(record, kReserved2.offset, h.Reserved2);
  PutText(record, kPostedDateText, h.PostedDateText);
  PutBytes(record, kReserved3.offset, h.Reserved3);
  PutText(record, kReserved4, h.Reserved4);
  PutText(record, kReserved5, h.Reserved5);
  PutBytes(record, kReserved6.offset, h.Reserved6);
  PutText(record, kMessageKind, h.MessageKind);
  PutBytes(record, kReserved7.offset, h.Reserved7);
  PutInt32(record, kTextLength.offset, h.TextLength);
  PutInt16(record, kOriginNetwork.offset, h.OriginNetwork);
  PutBytes(record, kReserved8.offset, h.Reserved8);
  PutText(record, kReserved9, h.Reserved9);
  PutText(record, kReserved10, h.Reserved10);
  return bytes;
}

std::int64_t MessageHeaderCount(std::int64_t length) {
  // Integer division drops a partial record: 1,200 bytes give 2, as 2 * 582 = 1,164. A zero or
  // negative length gives 0.
  return length > 0 ? length / static_cast<std::int64_t>(kMessageHeaderSize) : 0;
}

std::int32_t PostedTimeNow(const LocalDateTime& now) {
  const std::string today = DateText(now);
  // Both day numbers use the same format and counting base, so the base cancels out and only the
  // distance in days remains.
  const std::int64_t days = static_cast<std::int64_t>(DayNumber(today, kFormatMonthDayYear)) -
                            DayNumber(kAgeBaseDate, kFormatMonthDayYear);
  // The 64-bit operands keep the sum exact beyond 2^31 until the narrowing below. Noon two days
  // after the base date gives 2 * 86,400 + 43,200 = 216,000.
  const std::int64_t seconds = days * 24 * 3600 + static_cast<std::int64_t>(now.hour) * 3600 +
                               static_cast<std::int64_t>(now.minute) * 60 + now.second;
  // C++20 defines the narrowing as modulo 2^32.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds));
}

std::string PostedDateTextNow(const LocalDateTime& now) {
  const std::string today = DateText(now);
  const std::string_view date(today);
  // DateText is read by position as "MM-DD-YYYY": the month from characters 0 and 1, the day from
  // 3 and 4, the year from the end.
  const std::string month = MonthAbbreviation(RoundToInt32(LeadingNumber(date.substr(0, 2))));
  // A text shorter than four characters is taken whole, as size() - 4 would wrap around to a huge
  // unsigned start.
  const std::string_view year = date.size() >= 4 ? date.substr(date.size() - 4) : date;
  char time_of_day[32];
  std::snprintf(time_of_day, sizeof time_of_day, "%02d:%02d:%02d", now.hour, now.minute,
                now.second);
  std::string text = WeekdayAbbreviation(today, kFormatMonthDayYear);
  text += ' ';
  text += month;
  text += ' ';
  // Needs a date text of at least three characters, because substr throws for a start past the
  // end.
  text += date.substr(3, 2);
  text += ", ";
  text += year;
  text += ' ';
  text += time_of_day;
  return text;
}

}  // namespace pexor
