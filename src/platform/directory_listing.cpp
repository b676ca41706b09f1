#include "platform/directory_listing.hpp"

#include <algorithm>

#include "platform/name_matching.hpp"

namespace pexor {

DirectoryListing::DirectoryListing(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    Add(name);
}

const std::string* DirectoryListing::Find(std::string_view name) const {
  const auto found = by_folded_name_.find(FoldNameCase(name));
  if (found == by_folded_name_.end() || found->second.empty())
    return nullptr;
  return &*found->second.begin();
}

std::vector<std::string> DirectoryListing::Names() const {
  std::vector<std::string> names;
  for (const auto& [folded, spellings] : by_folded_name_) {
    names.insert(names.end(), spellings.begin(), spellings.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void DirectoryListing::Add(const std::string& name) {
  by_folded_name_[FoldNameCase(name)].insert(name);
}

void DirectoryListing::Remove(const std::string& name) {
  const auto found = by_folded_name_.find(FoldNameCase(name));
  if (found == by_folded_name_.end())
    return;
  found->second.erase(name);
  if (found->second.empty())
    by_folded_name_.erase(found);
}

}  // namespace pexor
