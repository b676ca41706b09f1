// The entry names of one directory, kept so that a lookup needs no system call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexor {

class DirectoryListing {
 public:
  // The names as the directory lists them, each once.
  explicit DirectoryListing(std::vector<std::string> names);

  // Among the entries equal to name without regard to case, the smallest in byte
  // order, so every spelling of a name reaches the same entry; null when none. Valid
  // until the next Add or Remove.
  const std::string* Find(std::string_view name) const;

  // Every entry, in byte order.
  std::vector<std::string> Names() const;

  void Add(const std::string& name);
  void Remove(const std::string& name);

 private:
  std::size_t Home(std::string_view name) const;
  // The slot holding the entry spelt exactly name, or npos.
  std::size_t SlotOf(std::string_view name) const;
  void Place(std::uint32_t index);
  void Rebuild();
  void FreeSlot(std::size_t slot);

  // Every open looks names up here, in directories of thousands of entries: the names
  // as read, and an open-addressed table over them by the case-folded name (index + 1
  // into names_, 0 for a free slot), built with no allocation per name.
  std::vector<std::string> names_;
  std::vector<std::uint32_t> slots_;
};

}  // namespace pexor
