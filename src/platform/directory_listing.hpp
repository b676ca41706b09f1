// The entry names of one directory, kept so that a lookup needs no system call.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pexor {

class DirectoryListing {
 public:
  explicit DirectoryListing(const std::vector<std::string>& names);

  // Among the entries equal to name without regard to case, the smallest in byte
  // order, so every spelling of a name reaches the same entry; null when none.
  const std::string* Find(std::string_view name) const;

  // Every entry, in byte order.
  std::vector<std::string> Names() const;

  void Add(const std::string& name);
  void Remove(const std::string& name);

 private:
  // Hashed: every open looks names up here, in directories of thousands of entries.
  std::unordered_map<std::string, std::set<std::string>> by_folded_name_;
};

}  // namespace pexor
