#include "platform/directory_listing.hpp"

#include <algorithm>
#include <utility>

#include "platform/name_matching.hpp"

namespace pexor {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

char Fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// FNV-1a of the case-folded bytes.
std::uint64_t FoldedHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(Fold(c));
    hash *= 0x100000001b3u;
  }
  return hash ^ (hash >> 29);
}

}  // namespace

DirectoryListing::DirectoryListing(std::vector<std::string> names) : names_(std::move(names)) {
  Rebuild();
}

std::size_t DirectoryListing::Home(std::string_view name) const {
  return static_cast<std::size_t>(FoldedHash(name)) & (slots_.size() - 1);
}

const std::string* DirectoryListing::Find(std::string_view name) const {
  const std::string* best = nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Home(name); slots_[slot] != 0; slot = (slot + 1) & mask) {
    const std::string& entry = names_[slots_[slot] - 1];
    if (SameNameNoCase(entry, name) && (best == nullptr || entry < *best))
      best = &entry;
  }
  return best;
}

std::vector<std::string> DirectoryListing::Names() const {
  std::vector<std::string> names = names_;
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t DirectoryListing::SlotOf(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Home(name); slots_[slot] != 0; slot = (slot + 1) & mask) {
    if (names_[slots_[slot] - 1] == name)
      return slot;
  }
  return kNone;
}

void DirectoryListing::Place(std::uint32_t index) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = Home(names_[index]);
  while (slots_[slot] != 0)
    slot = (slot + 1) & mask;
  slots_[slot] = index + 1;
}

void DirectoryListing::Rebuild() {
  // At most half full, so a probe meets a free slot soon.
  std::size_t size = 16;
  while (size < 2 * names_.size())
    size *= 2;
  slots_.assign(size, 0);
  for (std::size_t i = 0; i < names_.size(); ++i)
    Place(static_cast<std::uint32_t>(i));
}

void DirectoryListing::Add(const std::string& name) {
  if (SlotOf(name) != kNone)
    return;
  names_.push_back(name);
  if (2 * names_.size() > slots_.size()) {
    Rebuild();
  } else {
    Place(static_cast<std::uint32_t>(names_.size() - 1));
  }
}

// Empties a slot and moves later entries of its run back, so that no probe stops
// short of an entry (no markers left behind).
void DirectoryListing::FreeSlot(std::size_t hole) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t next = (hole + 1) & mask; slots_[next] != 0; next = (next + 1) & mask) {
    const std::size_t home = Home(names_[slots_[next] - 1]);
    // The entry at next may fill the hole when the hole lies on its way from home.
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      slots_[hole] = slots_[next];
      hole = next;
    }
  }
  slots_[hole] = 0;
}

void DirectoryListing::Remove(const std::string& name) {
  const std::size_t slot = SlotOf(name);
  if (slot == kNone)
    return;
  const std::uint32_t index = slots_[slot] - 1;
  FreeSlot(slot);
  // The last name takes the removed one's place in names_.
  const std::uint32_t last = static_cast<std::uint32_t>(names_.size() - 1);
  if (index != last) {
    slots_[SlotOf(names_[last])] = index + 1;
    names_[index] = std::move(names_[last]);
  }
  names_.pop_back();
}

}  // namespace pexor
