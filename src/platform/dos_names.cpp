/*
 * Turns DOS names into host paths by matching each component against directory listings, which are
 * kept in memory under the directory's absolute key. ResolveName does the walk for the Resolve
 * variants, TryResolve and ChangeDirectory, building two texts side by side: a path for system
 * calls and a key for the listings. generation_ goes up whenever a listing or the current
 * directory changes, which voids the directory prefix remembered in kept_directory_. Code that
 * creates or removes a file reports it through NoteCreated or NoteRemoved, or a kept listing goes
 * on showing the old state until it is read again.
 */
#include "platform/dos_names.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/errors.hpp"
#include "platform/file_entries.hpp"
#include "platform/host_path_rules.hpp"
#include "platform/name_matching.hpp"
#include "platform/path_join.hpp"

namespace pexor {

namespace {

// Works on the text alone. With a root length of 1, "/srv/bbs" has its last slash at 4 and gives
// "/srv"; "/srv" has it at 0, inside the root, and gives "/" rather than an empty key.
std::string ParentKey(const std::string& key) {
  const std::size_t slash = key.find_last_of('/');
  if (slash == std::string::npos)
    return JoinPath(key, "..");
  const std::size_t root = HostRootLength(key);
  if (slash < root)
    return key.substr(0, root);
  return key.substr(0, slash);
}

}  // namespace

// Gives the component as the directory spells it, or as written when nothing matches. The
// component must not be empty. Some returns leave listed and from_kept_listing untouched, so the
// caller starts both as false.
std::string DosNames::MatchComponent(const std::string& directory, const std::string& directory_key,
                                     const std::string& component, NameUse use, bool& listed,
                                     bool& from_kept_listing) {
  if (component.front() == '.')
    return component;  // hidden: only the exact name reaches it

  auto kept = listings_.find(directory_key);
  if (kept == listings_.end()) {
    std::optional<std::vector<std::string>> names = ReadDirectoryNames(directory);
    // Nothing is kept for an unreadable directory, so the next name in it tries the read again.
    if (!names)
      return component;
    kept = listings_.emplace(directory_key, DirectoryListing(std::move(*names))).first;
    ++generation_;
    // from_kept_listing stays false here, as a listing read just now needs no second look.
    const std::string* found = kept->second.Find(component);
    listed = found != nullptr;
    return found ? *found : component;
  }
  if (const std::string* found = kept->second.Find(component)) {
    listed = true;
    from_kept_listing = true;
    return *found;
  }
  // A miss in a kept listing: another node may have created the name since. A lookup
  // only reads the directory again when the name as written is there.
  if (use == NameUse::kLookUp &&
      ExamineEntry(JoinPath(directory, component)).kind == EntryKind::kMissing) {
    return component;
  }
  std::optional<std::vector<std::string>> names = ReadDirectoryNames(directory);
  // Counted before the result is known, as both outcomes change the listings: one drops the entry,
  // the other replaces it.
  ++generation_;
  if (!names) {
    listings_.erase(kept);
    return component;
  }
  kept->second = DirectoryListing(std::move(*names));
  const std::string* found = kept->second.Find(component);
  listed = found != nullptr;
  return found ? *found : component;
}

std::optional<HostPath> DosNames::ResolveName(const DosNameSyntax& syntax, NameUse use,
                                              std::string& refusal) {
  const std::vector<std::string>& components = syntax.components;
  // "C:\BBS\MSG\A.SOR" has three components: two directories, and the leaf at index 2.
  const std::size_t directories = components.empty() ? 0 : components.size() - 1;
  HostPath out;
  std::string path;
  std::string key;
  std::size_t first = 0;
  // The directories of a name are where the last name's were, as long as no kept
  // listing changed: thousands of bases sit in one message directory.
  if (directories > 0 && kept_directory_.generation == generation_ &&
      kept_directory_.root == syntax.root && kept_directory_.drive == syntax.drive &&
      std::equal(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(directories),
                 kept_directory_.components.begin(), kept_directory_.components.end())) {
    // Room for the leaf too: the path and key are built once, then handed over.
    const std::size_t leaf_room = components.back().size() + 1;
    path.reserve(kept_directory_.path.size() + leaf_room);
    path = kept_directory_.path;
    key.reserve(kept_directory_.key.size() + leaf_room);
    key = kept_directory_.key;
    out.from_kept_listing = kept_directory_.from_kept_listing;
    first = directories;
  } else {
    const std::optional<Root> root = RootOf(syntax, refusal);
    if (!root)
      return std::nullopt;
    path = root->path;
    key = root->key;
  }

  const std::uint64_t generation = generation_;
  // The directories were all matched in kept listings, so matching them again, with
  // the listings as they are, gives the same without a system call.
  bool from_listings_alone = true;
  for (std::size_t i = first; i < components.size(); ++i) {
    const std::string& component = components[i];
    // An empty path means the current directory, which system calls know as ".". Set again for
    // each component, so that the last one leaves the directory holding the leaf.
    out.directory = path.empty() ? std::string(".") : path;
    out.directory_key = key;
    if (component == "..") {
      path = JoinPath(path, component);
      key = ParentKey(key);
      out.leaf.clear();
      out.leaf_listed = false;
    } else {
      const bool last = i + 1 == components.size();
      bool listed = false;
      bool kept_match = false;
      // Only the last component may be about to be created; a directory on the way is just looked
      // up.
      const std::string actual = MatchComponent(out.directory, key, component,
                                                last ? use : NameUse::kLookUp, listed, kept_match);
      out.from_kept_listing = out.from_kept_listing || kept_match;
      from_listings_alone = from_listings_alone && (component.front() == '.' || kept_match);
      AppendComponent(path, actual);
      AppendComponent(key, actual);
      out.leaf = actual;
      out.leaf_listed = listed;
    }
    // The first name through a directory reads its listing, which moves the generation on; the
    // second finds the directories in kept listings and stores the prefix; the third starts at its
    // leaf. The prefix is stored before the leaf is matched, so a listing read for the leaf voids
    // it again.
    if (first == 0 && i + 1 == directories && from_listings_alone && generation == generation_) {
      kept_directory_ = {
          generation_,
          syntax.root,
          syntax.drive,
          {components.begin(), components.begin() + static_cast<std::ptrdiff_t>(directories)},
          path,
          key,
          out.from_kept_listing};
    }
  }
  out.path = path.empty() ? std::string(".") : std::move(path);
  out.key = std::move(key);
  // With no components, or ".." at the end, the name is itself a directory, and directory then
  // means that place and not its parent.
  if (out.leaf.empty()) {
    out.directory = out.path;
    out.directory_key = out.key;
  }
  return out;
}

// The syntax alone decides the path; name is only quoted in the error.
HostPath DosNames::Resolve(const DosNameSyntax& syntax, std::string_view name,
                           std::string_view operation, NameUse use) {
  std::string refusal;
  std::optional<HostPath> where = ResolveName(syntax, use, refusal);
  if (!where)
    throw FileError(std::string(operation), std::string(NameBeforeNul(name)), refusal);
  return std::move(*where);
}

HostPath DosNames::Resolve(std::string_view name, std::string_view operation, NameUse use) {
  return Resolve(ParseDosName(name), name, operation, use);
}

std::optional<HostPath> DosNames::TryResolve(std::string_view name, NameUse use) {
  std::string refusal;
  return ResolveName(ParseDosName(name), use, refusal);
}

HostPath DosNames::ResolveAfresh(std::string_view name, std::string_view operation, NameUse use) {
  listings_.clear();
  // Without a new generation, kept_directory_ would still supply the directories matched in the
  // dropped listings.
  ++generation_;
  return Resolve(name, operation, use);
}

std::optional<FoundFile> DosNames::SearchDirectory(const HostPath& where,
                                                   const std::string& pattern) {
  // The first pass may use a kept listing. Only when that yields no file does the second read the
  // directory again, which finds files other nodes have made since; the directory is read at most
  // once.
  for (int pass = 0; pass < 2; ++pass) {
    auto kept = listings_.find(where.directory_key);
    const bool fresh = kept == listings_.end() || pass > 0;
    if (fresh) {
      std::optional<std::vector<std::string>> names = ReadDirectoryNames(where.directory);
      if (!names)
        return std::nullopt;
      kept = listings_.insert_or_assign(where.directory_key, DirectoryListing(std::move(*names)))
                 .first;
      ++generation_;
    }
    for (const std::string& entry : kept->second.Names()) {
      if (!MatchesWildcard(pattern, entry))
        continue;
      const std::string path = JoinPath(where.directory, entry);
      const EntryInfo info = ExamineEntry(path);
      // This also passes over an entry that has gone since the listing was read, as it examines as
      // kMissing.
      if (info.kind != EntryKind::kRegular)
        continue;
      FoundFile found;
      found.where.path = path;
      found.where.key = JoinPath(where.directory_key, entry);
      found.where.directory = where.directory;
      found.where.directory_key = where.directory_key;
      found.where.leaf = entry;
      found.where.leaf_listed = true;
      found.length = info.size;
      return found;
    }
    if (fresh)
      break;
  }
  return std::nullopt;
}

std::optional<FoundFile> DosNames::FindFirstFile(std::string_view name,
                                                 std::string_view operation) {
  const DosNameSyntax syntax = ParseDosName(name);
  // Resolved before the last component is judged, so an unusable drive throws even when that
  // component could match nothing.
  HostPath where = Resolve(syntax, name, operation, NameUse::kLookUp);
  if (!syntax.components.empty() && syntax.components.back() != "..") {
    const std::string& last = syntax.components.back();
    // Hidden files never match a search, spelt out or not: on DOS no name begins with
    // ".", and a blank area name gives ".NET".
    if (last.front() == '.')
      return std::nullopt;
    if (HasWildcard(last))
      return SearchDirectory(where, last);
  }
  EntryInfo info = ExamineEntry(where.path);
  // Only a kept match can be stale: a leaf the listing named, or a directory on the way
  // that has gone. A leaf the listing lacks was looked up as written already, so a miss
  // costs no listing (an existence test per area in a directory of thousands).
  if (info.absent && where.from_kept_listing &&
      (where.leaf_listed || ExamineEntry(where.directory).kind != EntryKind::kDirectory)) {
    where = ResolveAfresh(name, operation, NameUse::kLookUp);
    info = ExamineEntry(where.path);
  }
  if (info.kind != EntryKind::kRegular)
    return std::nullopt;
  return FoundFile{std::move(where), info.size};
}

// Needed only where a listing is kept: without one, the next match reads the directory and sees
// the new file itself.
void DosNames::NoteCreated(const HostPath& where) {
  if (where.leaf.empty() || where.leaf.front() == '.' || where.leaf_listed)
    return;
  const auto kept = listings_.find(where.directory_key);
  if (kept != listings_.end()) {
    kept->second.Add(where.leaf);
    ++generation_;
  }
}

// leaf_listed is not asked here: a HostPath resolved before its file was created still says false,
// though NoteCreated has since added the leaf.
void DosNames::NoteRemoved(const HostPath& where) {
  if (where.leaf.empty())
    return;
  const auto kept = listings_.find(where.directory_key);
  if (kept != listings_.end()) {
    kept->second.Remove(where.leaf);
    ++generation_;
  }
}

std::optional<std::string> DosNames::Remove(const HostPath& where) {
  std::optional<std::string> failure = RemoveEntry(where.path);
  if (!failure)
    NoteRemoved(where);
  return failure;
}

bool DosNames::ChangeDirectory(std::string_view directory) {
  directory = NameBeforeNul(directory);
  if (directory.empty())
    return false;
  std::string refusal;
  const std::optional<HostPath> where =
      ResolveName(ParseDosName(directory), NameUse::kLookUp, refusal);
  if (!where || ExamineEntry(where->path).kind != EntryKind::kDirectory)
    return false;
  if (!ChangeWorkingDirectory(where->path))
    return false;
  // The key is taken from the system after the change; the resolved key serves only when the
  // system cannot tell.
  cwd_key_ = WorkingDirectory().value_or(where->key);
  // A remembered relative prefix counted from the old directory. The listings can stay, as their
  // keys are absolute.
  ++generation_;
  return true;
}

}  // namespace pexor
