/*
 * Answers whether a name matches an ordinary file, and deletes such files. The existence test and
 * the deletion share one lookup that discards an empty file on the way, so asking can change the
 * disk. FileFound goes straight to the directory lookup and has no such effect.
 */
#include "common/file_exists.hpp"

#include <optional>

#include "common/text.hpp"
#include "platform/dos_name_syntax.hpp"
#include "platform/errors.hpp"
#include "platform/file_entries.hpp"
#include "platform/name_matching.hpp"

namespace pexor {

namespace {

constexpr std::string_view kLookUp = "look up";
constexpr std::string_view kRemove = "remove";

// The ordinary file the existence test finds, after it has removed an empty one.
std::optional<FoundFile> ExistingFile(DosNames& names, std::string_view name) {
  std::optional<FoundFile> found = names.FindFirstFile(name, kLookUp);
  if (!found)
    return std::nullopt;
  // With a wildcard, an empty first match counts as found and is kept; only a plain name with
  // length 0 goes on to the removal.
  if (HasWildcard(NameBeforeNul(name)) || found->length != 0)
    return found;
  // An empty file counts as missing; when it cannot go (a read-only directory) it stays.
  (void)names.Remove(found->where);
  return std::nullopt;
}

}  // namespace

std::string FileExists(DosNames& names, std::string_view name) {
  return std::string(ExistingFile(names, name) ? kYes : kNo);
}

std::string FileExists(Channels& channels, std::string_view name) {
  return FileExists(channels.Names(), name);
}

bool FileFound(Channels& channels, std::string_view name) {
  return channels.Names().FindFirstFile(name, kLookUp).has_value();
}

void DeleteIfPresent(DosNames& names, std::string_view name) {
  const std::optional<FoundFile> found = ExistingFile(names, name);
  if (!found)
    return;
  // Remove hands back the reason when it fails and nothing on success, so a filled result is the
  // error case.
  if (std::optional<std::string> failure = names.Remove(found->where)) {
    throw FileError(std::string(kRemove), std::string(NameBeforeNul(name)), *failure);
  }
}

void DeleteIfPresent(Channels& channels, std::string_view name) {
  DeleteIfPresent(channels.Names(), name);
}

std::optional<std::string> RemovalRefused(Channels& channels, std::string_view name) {
  const HostPath where = channels.Names().Resolve(name, kRemove);
  return RemovalRefusal(where.directory);
}

}  // namespace pexor
