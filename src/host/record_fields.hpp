// Field access for the host's fixed-length records: little-endian integers and
// blank-filled text at fixed offsets. Bytes past the end of a short record read as
// zero, so every reader is total over whatever a file holds.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace pexor {

inline std::uint8_t RecordByte(std::string_view record, std::size_t offset) {
  return offset < record.size() ? static_cast<std::uint8_t>(record[offset]) : 0;
}

inline std::int16_t GetInt16(std::string_view record, std::size_t offset) {
  const auto value = static_cast<std::uint16_t>(RecordByte(record, offset) |
                                                (RecordByte(record, offset + 1) << 8));
  return static_cast<std::int16_t>(value);
}

inline std::int32_t GetInt32(std::string_view record, std::size_t offset) {
  const std::uint32_t value = static_cast<std::uint32_t>(RecordByte(record, offset)) |
                              static_cast<std::uint32_t>(RecordByte(record, offset + 1)) << 8 |
                              static_cast<std::uint32_t>(RecordByte(record, offset + 2)) << 16 |
                              static_cast<std::uint32_t>(RecordByte(record, offset + 3)) << 24;
  return static_cast<std::int32_t>(value);
}

// The field at full width, trailing blanks and any other bytes included.
std::string GetText(std::string_view record, std::size_t offset, std::size_t width);

template <std::size_t N>
std::array<char, N> GetBytes(std::string_view record, std::size_t offset) {
  std::array<char, N> bytes{};  // zero past the end of the record
  if (offset < record.size())
    std::memcpy(bytes.data(), record.data() + offset, std::min(N, record.size() - offset));
  return bytes;
}

// value cut to width, or filled with blanks on the right to width.
std::string FixedText(std::string_view value, std::size_t width);

// The writers throw std::out_of_range for a field that does not fit the record: the
// offsets are the program's own, so that is a fault of the caller.
void PutInt16(std::span<char> record, std::size_t offset, std::int16_t value);
void PutInt32(std::span<char> record, std::size_t offset, std::int32_t value);
void PutText(std::span<char> record, std::size_t offset, std::size_t width, std::string_view value);
void PutRaw(std::span<char> record, std::size_t offset, std::string_view bytes);

template <std::size_t N>
void PutBytes(std::span<char> record, std::size_t offset, const std::array<char, N>& bytes) {
  PutRaw(record, offset, std::string_view(bytes.data(), N));
}

}  // namespace pexor
