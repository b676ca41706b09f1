/*
 * Implements the text reader and the writers for fields at fixed record offsets. The writers get
 * their bounds from Field before storing a byte, so a refused write leaves the record as it was,
 * whereas GetText fills missing bytes with zero.
 */
#include "host/record_fields.hpp"

#include <algorithm>
#include <stdexcept>

namespace pexor {

namespace {

std::span<char> Field(std::span<char> record, std::size_t offset, std::size_t width) {
  // Compares width with the room left instead of adding it to offset, as that sum could wrap
  // around and seem to fit.
  if (offset > record.size() || width > record.size() - offset) {
    throw std::out_of_range("record field past the end of its record");
  }
  return record.subspan(offset, width);
}

}  // namespace

std::string GetText(std::string_view record, std::size_t offset, std::size_t width) {
  // Zero past the end of a short record, as RecordByte reads it.
  std::string text(width, '\0');
  // The test comes first because substr throws for an offset past the end. A field that is partly
  // there is copied as far as it goes: offset 4 and width 8 in a 10-byte record give 6 bytes and 2
  // zeros.
  if (offset < record.size())
    record.substr(offset, width).copy(text.data(), width);
  return text;
}

std::string FixedText(std::string_view value, std::size_t width) {
  std::string text(value.substr(0, std::min(value.size(), width)));
  text.resize(width, ' ');
  return text;
}

void PutInt16(std::span<char> record, std::size_t offset, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  std::span<char> field = Field(record, offset, 2);
  // Low byte first: 0x1234 is stored as 34 12, and -2 as FE FF.
  field[0] = static_cast<char>(bits & 0xFF);
  field[1] = static_cast<char>(bits >> 8);
}

void PutInt32(std::span<char> record, std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  std::span<char> field = Field(record, offset, 4);
  for (std::size_t i = 0; i < 4; ++i)
    field[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void PutText(std::span<char> record, std::size_t offset, std::size_t width,
             std::string_view value) {
  std::span<char> field = Field(record, offset, width);
  const std::size_t kept = std::min(value.size(), width);
  std::copy_n(value.data(), kept, field.begin());
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(kept), field.end(), ' ');
}

void PutRaw(std::span<char> record, std::size_t offset, std::string_view bytes) {
  std::span<char> field = Field(record, offset, bytes.size());
  std::copy(bytes.begin(), bytes.end(), field.begin());
}

}  // namespace pexor
