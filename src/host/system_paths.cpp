/*
 * Cuts both configuration records out of raw bytes and reads or replaces one directory slot at a
 * time, with each slot access going through the same checked offset.
 */
#include "host/system_paths.hpp"

#include <stdexcept>

#include "host/record_fields.hpp"

namespace pexor {

namespace {

std::size_t SlotOffset(int slot) {
  if (slot < 1 || slot > kSlotCount)
    throw std::out_of_range("no such system path slot");
  // Slots count from 1: slot 3 starts at 80, and slot 9 covers 320 to 359, the record's last
  // bytes.
  return static_cast<std::size_t>(slot - 1) * kSlotWidth;
}

}  // namespace

SystemPaths SystemPaths::Decode(std::string_view record) {
  SystemPaths paths;
  paths.bytes_ = GetBytes<kSystemPathsSize>(record, 0);
  return paths;
}

std::string SystemPaths::SlotText(int slot) const {
  return GetText(std::string_view(bytes_.data(), bytes_.size()), SlotOffset(slot), kSlotWidth);
}

void SystemPaths::StoreSlot(int slot, std::string_view text) {
  PutText(bytes_, SlotOffset(slot), kSlotWidth, text);
}

MainConfig DecodeMainConfig(std::string_view record) {
  return MainConfig{GetBytes<kMainConfigSize>(record, 0)};
}

}  // namespace pexor
