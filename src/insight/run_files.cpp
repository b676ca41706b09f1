#include "insight/run_files.hpp"

#include <algorithm>
#include <filesystem>

#include "common/text.hpp"
#include "platform/file_identity.hpp"

namespace pexor {

bool IsRunFile(const Channels& channels, const std::string& path) {
  if (const std::optional<FileIdentity> file = FileIdentityOf(path)) {
    const std::vector<FileIdentity>& opened = channels.OpenedFiles();
    if (std::find(opened.begin(), opened.end(), *file) != opened.end())
      return true;
  }
  const HostPath& marker = channels.TraceLogPlace();
  if (marker.leaf.empty())
    return false;
  const std::filesystem::path target(path);
  // The host's names match without regard to letter case.
  if (UpperAscii(target.filename().string()) != UpperAscii(marker.leaf))
    return false;
  const std::optional<FileIdentity> directory = FileIdentityOf(target.parent_path().string());
  return directory && directory == FileIdentityOf(marker.directory_key);
}

}  // namespace pexor
