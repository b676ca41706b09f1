// The one resolver through which every DOS name of the host reaches a host path.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/directory_listing.hpp"
#include "platform/dos_name_syntax.hpp"
#include "platform/environment.hpp"

namespace pexor {

struct HostPath {
  std::string path;           // what the system calls get
  std::string key;            // the same place as an absolute path
  std::string directory;      // system path of the directory holding the leaf
  std::string directory_key;  // the same directory as an absolute path
  std::string leaf;           // last component as resolved; empty when the name ends at a directory
  bool leaf_listed = false;   // the leaf matched an existing entry
  bool from_kept_listing = false;  // some component was matched in a listing kept from before
};

// A lookup may answer from the kept listings; a name that may be created makes a miss
// read its directory again first, as other nodes create files there too.
enum class NameUse { kLookUp, kCreate };

struct FoundFile {
  HostPath where;
  std::int64_t length = 0;
};

class DosNames {
 public:
  // Takes the start directory from the process as it is now.
  explicit DosNames(Environment environment = ProcessEnvironment);

  // Start-up hands in the report directory text as soon as the system paths are loaded:
  // it names the start directory, which gives its drive (or, without a drive, the
  // root of the current drive) unless that drive is mapped.
  void InferFromReportDir(std::string_view report_dir);

  // Throws FileError(operation, name, reason) for a name that cannot be resolved: a
  // drive neither mapped nor inferable, a badly mapped drive, a "\" name with no
  // current drive.
  HostPath Resolve(std::string_view name, std::string_view operation,
                   NameUse use = NameUse::kLookUp);
  std::optional<HostPath> TryResolve(std::string_view name, NameUse use = NameUse::kLookUp);
  // As Resolve, after dropping every kept listing (a kept match turned out stale).
  HostPath ResolveAfresh(std::string_view name, std::string_view operation, NameUse use);

  // The first ordinary file the name matches, "*" and "?" acting as wildcards in the
  // last component; directories and devices never match a wildcard, and a last
  // component that begins with "." finds nothing.
  std::optional<FoundFile> FindFirstFile(std::string_view name, std::string_view operation);

  // The program's own creates and removes keep the kept listings current.
  void NoteCreated(const HostPath& where);
  void NoteRemoved(const HostPath& where);
  // Removes the file; on failure the system's reason.
  std::optional<std::string> Remove(const HostPath& where);

  // The program's own directory change; false (and nothing changed) when the text
  // names no directory that can be reached.
  bool ChangeDirectory(std::string_view directory);

  // The start directory as the shell names it.
  const std::string& StartDirectory() const { return logical_start_; }

 private:
  struct Mapping {
    bool set = false;
    std::string root;   // canonical, when valid
    std::string error;  // when set but unusable
  };
  struct Root {
    std::string path;
    std::string key;
  };

  std::optional<HostPath> ResolveName(const DosNameSyntax& syntax, NameUse use,
                                      std::string& refusal);
  HostPath Resolve(const DosNameSyntax& syntax, std::string_view name, std::string_view operation,
                   NameUse use);
  std::optional<Root> RootOf(const DosNameSyntax& syntax, std::string& refusal);
  const Mapping& MappingOf(char drive);
  std::optional<std::string> UsableDriveRoot(char drive);
  const std::optional<std::string>& CurrentDriveRoot();
  bool HoldsStartDirectory(const std::string& root);
  std::string MatchComponent(const std::string& directory, const std::string& directory_key,
                             const std::string& component, NameUse use, bool& listed,
                             bool& from_kept_listing);
  std::optional<FoundFile> SearchDirectory(const HostPath& where, const std::string& pattern);

  Environment environment_;
  std::string logical_start_;   // $PWD when it names the start directory, else physical
  std::string physical_start_;  // empty when it could not be found
  std::string cwd_key_;         // the process's current directory, for relative names
  std::array<std::optional<Mapping>, 26> mappings_;
  std::array<std::optional<std::string>, 26> inferred_;
  std::optional<std::string> inferred_current_root_;
  char report_drive_ = 0;
  std::optional<std::optional<std::string>> current_drive_root_;
  std::unordered_map<std::string, DirectoryListing> listings_;
  // Counts every change of the kept listings, the drives or the current directory.
  std::uint64_t generation_ = 0;
  // The directories of the last name resolved, while the generation stands.
  struct KeptDirectory {
    std::uint64_t generation = ~std::uint64_t{0};
    NameRoot root = NameRoot::kRelative;
    char drive = 0;
    std::vector<std::string> components;
    std::string path;
    std::string key;
    bool from_kept_listing = false;
  };
  KeptDirectory kept_directory_;
};

}  // namespace pexor
