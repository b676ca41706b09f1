// The DOS name resolver: a report directory to infer the drive from, then names taken
// apart, resolved for lookup and for creation, searched and changed to. Nothing is
// created or removed: a name may reach any place.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_name_syntax.hpp"
#include "platform/dos_names.hpp"
#include "platform/errors.hpp"
#include "platform/file_entries.hpp"
#include "platform/host_path_rules.hpp"
#include "targets/fuzz_check.hpp"
#include "targets/fuzz_host.hpp"
#include "targets/fuzz_targets.hpp"

namespace pexor::fuzz {

namespace {

// The split loop tests the count before it pushes, so 25 lines fit: the first for the report
// directory and 24 more as names.
constexpr std::size_t kMostNames = 24;

// Both as the resolver spells absolute paths (on Windows "C:/..." in any letter case).
bool IsUnder(const std::string& root_text, const std::string& path_text) {
  const std::string root = ComparablePath(CanonicalPath(root_text).value_or(root_text));
  const std::string path = ComparablePath(path_text);
  // The slash test keeps siblings out: with root "/t/ab", "/t/ab/x" passes but "/t/abc" does not,
  // though both begin with the root's text.
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

bool HasDotDot(const std::string& path) {
  // Whole components count: "/a/../b" and "/a/.." match, "/a/..b" does not. The size is tested
  // first because size() - 3 would wrap on a shorter path.
  return path.find("/../") != std::string::npos ||
         (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
}

void CheckSyntax(std::string_view name) {
  const DosNameSyntax syntax = ParseDosName(name);
  const bool rooted = syntax.root != NameRoot::kRelative;
  if (syntax.root == NameRoot::kDrive) {
    Require(syntax.drive >= 'A' && syntax.drive <= 'Z', "drive letter outside A-Z");
  }
  // Stays true until the first ordinary component, so a relative "..\..\A" passes while "A\.."
  // must already have been folded by the parser.
  bool leading = true;
  for (const std::string& component : syntax.components) {
    Require(!component.empty() && component != ".", "an empty or \".\" component stayed");
    // The length 3 is spelled out because the set contains a NUL, at which a plain literal would
    // end.
    Require(component.find_first_of(std::string_view("\\/\0", 3)) == std::string::npos,
            "a component holds a separator or NUL");
    if (component == "..") {
      Require(!rooted && leading, "\"..\" climbs above a root or stands after a name");
    } else {
      leading = false;
    }
  }
}

}  // namespace

void FuzzDosNames(std::string_view input) {
  FuzzHost host;
  namespace fs = std::filesystem;
  // Put creates no directories, so these must exist before the files below are written.
  fs::create_directories(host.main_dir() / "Mixed" / "Sub");
  // Where file names are case-sensitive these are two files; elsewhere the second overwrites the
  // first.
  host.Put("Mixed/README.TXT", "upper");
  host.Put("Mixed/readme.txt", "lower");
  host.Put("Mixed/.hidden", "dot");
  host.Put("Mixed/Sub/Deep.Dat", "deep");
  const std::string root = host.root().string();
  const std::string data = (host.main_dir() / "DATA").string();
  // The lambda refers to root and data, so both must outlive names. E: points to a missing
  // directory and F: to an ordinary file, so neither may resolve.
  DosNames names([&](const std::string& variable) -> std::optional<std::string> {
    if (variable == "PEXOR_DRIVE_C")
      return root;
    if (variable == "PEXOR_DRIVE_D")
      return data;
    if (variable == "PEXOR_DRIVE_E")
      return root + "/missing";
    if (variable == "PEXOR_DRIVE_F")
      return data + "/net.1";
    if (variable == "PEXOR_DRIVE_G")
      return "DATA";  // relative to the start directory
    return std::nullopt;
  });

  std::vector<std::string_view> lines;
  for (std::string_view rest = input; lines.size() <= kMostNames;) {
    const std::size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    if (end == std::string_view::npos)
      break;
    rest.remove_prefix(end + 1);
  }
  CheckSyntax(lines.front());
  names.InferFromReportDir(lines.front());
  // The report directory's place is reused, which also tries names that contain line feeds.
  lines.front() = input;  // the whole input is a name too

  for (std::string_view name : lines) {
    CheckSyntax(name);
    const DosNameSyntax syntax = ParseDosName(name);
    for (NameUse use : {NameUse::kLookUp, NameUse::kCreate}) {
      const std::optional<HostPath> where = names.TryResolve(name, use);
      if (!where) {
        Require(syntax.root == NameRoot::kDrive || syntax.root == NameRoot::kCurrentDrive,
                "a native or relative name was refused");
        continue;
      }
      if (syntax.root != NameRoot::kRelative) {
        Require(IsAbsoluteHostPath(where->key), "a rooted name is not absolute");
        Require(!HasDotDot(where->key), "a rooted name kept a \"..\"");
      }
      if (syntax.root == NameRoot::kDrive && syntax.drive == 'C') {
        Require(IsUnder(root, where->key), "a C: name left drive C:");
      }
      // G: is given as "DATA" and the process stands in BBS, so it must lead to the same directory
      // as D:.
      if (syntax.root == NameRoot::kDrive && (syntax.drive == 'D' || syntax.drive == 'G')) {
        Require(IsUnder(data, where->key), "a D: or G: name left its drive");
      }
      if (syntax.root == NameRoot::kDrive && (syntax.drive == 'E' || syntax.drive == 'F')) {
        Require(false, "a drive mapped to no directory resolved");
      }
    }
    try {
      if (const std::optional<FoundFile> found = names.FindFirstFile(name, "look up")) {
        Require(found->length >= 0, "a found file has a negative length");
        std::error_code error;
        // The error_code overload returns false instead of throwing, so a file that cannot be
        // examined fails this check too.
        Require(fs::is_regular_file(found->where.path, error), "a search found no ordinary file");
      }
    } catch (const FileError&) {
      // unresolvable names are refused for the search as for every operation
    }
  }
  // Directory changes wait until each name has been looked up, since a change could alter what a
  // later relative name means.
  for (std::string_view name : lines)
    (void)names.ChangeDirectory(name);
}

}  // namespace pexor::fuzz
