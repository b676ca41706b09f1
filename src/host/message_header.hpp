// The host's 582-byte message header, shared by the message bases and the network
// spool, and the two forms of the moment of posting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/record_fields.hpp"
#include "platform/clock.hpp"

namespace pexor {

inline constexpr std::size_t kMessageHeaderSize = 582;
inline constexpr std::size_t kPostedTimeOffset = 252;
inline constexpr std::size_t kTextLengthOffset = 482;
inline constexpr std::size_t kPostedDateTextWidth = 40;

using MessageHeaderBytes = std::array<char, kMessageHeaderSize>;

// Text fields hold any length in memory; decoding gives them at full width, encoding
// cuts or blank-fills them to it. Byte blocks are opaque and kept as they are.
struct MessageHeader {
  std::int32_t FromUser = 0;
  std::int32_t ToUser = 0;
  std::string FromName;      // 40
  std::string ToName;        // 40
  std::string FromSystemId;  // 80
  std::string ToSystemId;    // 80
  std::int16_t FromNetwork = 0;
  std::int16_t ToNetwork = 0;
  std::int32_t PostedTime = 0;
  std::int32_t RandomTag = 0;
  std::array<char, 8> Reserved1{};
  std::string Subject;  // 64
  std::int16_t Reserved2 = 0;
  std::string PostedDateText;  // 40
  std::array<char, 8> Reserved3{};
  std::string Reserved4;  // 12
  std::string Reserved5;  // 64
  std::array<char, 12> Reserved6{};
  std::string MessageKind;  // 8
  std::array<char, 4> Reserved7{};
  std::int32_t TextLength = 0;
  std::int16_t OriginNetwork = 0;
  std::array<char, 6> Reserved8{};
  std::string Reserved9;   // 24
  std::string Reserved10;  // 64
};

// Any bytes decode; a record shorter than 582 bytes reads as zero past its end.
MessageHeader DecodeMessageHeader(std::string_view record);
MessageHeaderBytes EncodeMessageHeader(const MessageHeader& header);

// Whole records in a base of the given length; an incomplete last record is not one.
std::int64_t MessageHeaderCount(std::int64_t length);

// Only the posting moment of a raw record: all the message base scan needs.
inline std::int32_t PostedTimeOf(std::string_view record) {
  return GetInt32(record, kPostedTimeOffset);
}

// Only the length of the text that follows a raw spool header: all a walk needs.
inline std::int32_t TextLengthOf(std::string_view record) {
  return GetInt32(record, kTextLengthOffset);
}

// Seconds since 00:00:00 on "12-31-1969", worked out in 64 bits and kept as the low
// 32 bits, as the field stores it (moments after 2038 wrap).
std::int32_t PostedTimeNow(const LocalDateTime& now);

// "Www Mmm DD, YYYY HH:MM:SS", 25 characters; the field blank-fills the rest.
std::string PostedDateTextNow(const LocalDateTime& now);

}  // namespace pexor
