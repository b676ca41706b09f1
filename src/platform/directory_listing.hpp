// The entry names of one directory, kept so that a lookup needs no system call.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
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
  std::map<std::string, std::set<std::string>> by_folded_name_;
};

}  // namespace pexor
