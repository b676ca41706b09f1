#include "insight/run_files.hpp"

#include <filesystem>
#include <map>
#include <optional>

#include "common/text.hpp"
#include "platform/file_identity.hpp"
#include "platform/replace_file.hpp"

namespace pexor {

bool IsRunFile(const Channels& channels, const std::string& path) {
  const std::filesystem::path target(ReplacedFile(path));
  const std::optional<FileIdentity> file = FileIdentityOf(path);
  const std::optional<FileIdentity> directory = FileIdentityOf(target.parent_path().string());
  const std::string leaf = UpperAscii(target.filename().string());
  // Directories looked at once each: a run opens thousands of bases in a few of them.
  std::map<std::string, std::optional<FileIdentity>> directories;
  for (const OpenedFile& opened : channels.OpenedFiles()) {
    // Only while the run's file is still where it was: the inode of one it removed
    // (the work file, the marker) may by now belong to another program's new file.
    if (file && *file == opened.identity &&
        FileIdentityOf(std::string(opened.directory_key).append("/").append(opened.leaf)) ==
            opened.identity)
      return true;
    if (!directory || opened.leaf.size() != leaf.size() || UpperAscii(opened.leaf) != leaf)
      continue;
    auto [where, added] = directories.try_emplace(std::string(opened.directory_key));
    if (added)
      where->second = FileIdentityOf(where->first);
    if (where->second == directory)
      return true;
  }
  return false;
}

}  // namespace pexor
