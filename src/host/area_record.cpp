/*
 * Translates one fixed-layout area record between its raw bytes and AreaRecord, with both
 * directions sharing one set of offsets. The four fields follow each other without a gap, so a
 * full record that is decoded and encoded again gives the same bytes.
 */
#include "host/area_record.hpp"

#include "host/record_fields.hpp"

namespace pexor {

namespace {

constexpr std::size_t kAreaFileNameOffset = 0;
constexpr std::size_t kHostDataBeforeTitleOffset = 8;
constexpr std::size_t kAreaTitleOffset = 40;
constexpr std::size_t kHostDataAfterTitleOffset = 72;
// Ties the layout to the record size: 72 + 59 = 131, so moving the last block or resizing the
// record alone stops the build.
static_assert(kHostDataAfterTitleOffset + 59 == kAreaRecordSize);

}  // namespace

AreaRecord DecodeAreaRecord(std::string_view record) {
  AreaRecord area;
  area.AreaFileName = GetText(record, kAreaFileNameOffset, kAreaFileNameWidth);
  area.host_data_before_title = GetBytes<32>(record, kHostDataBeforeTitleOffset);
  area.AreaTitle = GetText(record, kAreaTitleOffset, kAreaTitleWidth);
  area.host_data_after_title = GetBytes<59>(record, kHostDataAfterTitleOffset);
  return area;
}

std::array<char, kAreaRecordSize> EncodeAreaRecord(const AreaRecord& area) {
  std::array<char, kAreaRecordSize> bytes{};
  PutText(bytes, kAreaFileNameOffset, kAreaFileNameWidth, area.AreaFileName);
  PutBytes(bytes, kHostDataBeforeTitleOffset, area.host_data_before_title);
  PutText(bytes, kAreaTitleOffset, kAreaTitleWidth, area.AreaTitle);
  PutBytes(bytes, kHostDataAfterTitleOffset, area.host_data_after_title);
  return bytes;
}

}  // namespace pexor
