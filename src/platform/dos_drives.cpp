// The drives of DOS names: each one's host directory, mapped by the environment,
// given by the system or inferred from the report directory, and the current drive.
#include "platform/dos_names.hpp"

#include <utility>
#include <vector>

#include "platform/file_entries.hpp"
#include "platform/host_path_rules.hpp"
#include "platform/name_matching.hpp"
#include "platform/path_join.hpp"

namespace pexor {

namespace {

constexpr std::string_view kDriveVariablePrefix = "PEXOR_DRIVE_";

std::string DriveVariable(char drive) {
  return std::string(kDriveVariablePrefix) + drive;
}

std::string DriveLabel(char drive) {
  return std::string(1, drive) + ":";
}

// Empty pieces are dropped, so "/srv//dos/" gives "srv" and "dos", and "/" gives none.
std::vector<std::string> HostComponents(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos)
      end = path.size();
    if (end > start)
      components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// An absolute path without "." or ".." components, as a shell keeps $PWD.
bool IsPlainAbsolute(std::string_view path) {
  if (!IsAbsoluteHostPath(path))
    return false;
  for (const std::string& component : HostComponents(path)) {
    if (component == "." || component == "..")
      return false;
  }
  return true;
}

std::string WithoutTrailingSlashes(std::string path) {
  // The size check keeps "/" itself from becoming empty.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// The root counts as under itself. Otherwise a slash must follow the prefix: "/srv/dos" holds
// "/srv/dos/main" but not "/srv/dos2".
bool IsUnder(const std::string& root_text, const std::string& path_text) {
  const std::string root = ComparablePath(root_text);
  const std::string path = ComparablePath(path_text);
  // A root that ends in a slash, such as "/", has its separator in the prefix already.
  if (!root.empty() && root.back() == '/')
    return path.compare(0, root.size(), root) == 0;
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

// Windows: drive letters are the system's own, nothing is inferred for them.
bool DrivesAreReal() {
  return SystemDriveRoot('C').has_value();
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

}  // namespace

DosNames::DosNames(Environment environment) : environment_(std::move(environment)) {
  if (!environment_)
    environment_ = ProcessEnvironment;
  physical_start_ = WorkingDirectory().value_or("");
  logical_start_ = physical_start_;
  // PWD may spell the start directory through a link. It is taken only when it still names the
  // directory the process is in, since an inherited value can be stale.
  if (const auto pwd = environment_("PWD"); pwd && IsPlainAbsolute(*pwd) && SameEntry(*pwd, ".")) {
    logical_start_ = WithoutTrailingSlashes(*pwd);
  }
  cwd_key_ = physical_start_.empty() ? std::string(".") : physical_start_;
}

// Matches the report directory's components against the end of the start directory; what is left
// in front is the drive's root. With "C:\PCB\MAIN" and a start in /srv/bbs/pcb/main, the last two
// components match without regard to case, and C: becomes /srv/bbs.
void DosNames::InferFromReportDir(std::string_view report_dir) {
  // All that came from an earlier report directory is dropped first, so an early return below
  // leaves no stale root. The mappings stay, as they depend on the environment alone.
  ++generation_;
  inferred_.fill(std::nullopt);
  inferred_current_root_.reset();
  report_drive_ = 0;
  current_drive_root_.reset();

  report_dir = WithoutTrailingBlanks(NameBeforeNul(report_dir));
  const DosNameSyntax syntax = ParseDosName(report_dir);
  if (syntax.root == NameRoot::kDrive) {
    // Noted before the mapping is looked at, because CurrentDriveRoot prefers this drive however
    // its root is found. A drive set in the environment, even wrongly, is not inferred.
    report_drive_ = syntax.drive;
    if (MappingOf(syntax.drive).set)
      return;
  } else if (syntax.root != NameRoot::kCurrentDrive) {
    return;
  }
  if (logical_start_.empty() || DrivesAreReal())
    return;

  const std::vector<std::string> start = HostComponents(logical_start_);
  const std::size_t tail = syntax.components.size();
  // Without this check the subtraction below would wrap around.
  if (tail > start.size())
    return;
  const std::size_t kept = start.size() - tail;
  for (std::size_t i = 0; i < tail; ++i) {
    if (!SameNameNoCase(start[kept + i], syntax.components[i]))
      return;
  }
  std::string root = "/";
  for (std::size_t i = 0; i < kept; ++i)
    root = JoinPath(root, start[i]);

  // ParseDosName gives the drive in upper case, so the index runs from 0 for A to 25 for Z.
  if (syntax.root == NameRoot::kDrive) {
    inferred_[static_cast<std::size_t>(syntax.drive - 'A')] = root;
  } else {
    inferred_current_root_ = root;
  }
}

// Looks a drive up in the environment once and keeps the answer, errors included. An unset or
// empty variable leaves set false; otherwise either root or error is filled in. The drive must be
// an upper-case letter, as it indexes the table.
const DosNames::Mapping& DosNames::MappingOf(char drive) {
  std::optional<Mapping>& slot = mappings_[static_cast<std::size_t>(drive - 'A')];
  if (!slot) {
    Mapping mapping;
    const std::string variable = DriveVariable(drive);
    const std::optional<std::string> value = environment_(variable);
    if (value && !value->empty()) {
      mapping.set = true;
      // Made absolute once, against the start directory, so a later directory change
      // cannot move the drive.
      const std::string absolute =
          IsAbsoluteHostPath(*value) ? *value : JoinPath(physical_start_, *value);
      const std::optional<std::string> canonical = CanonicalPath(absolute);
      if (canonical && ExamineEntry(*canonical).kind == EntryKind::kDirectory) {
        mapping.root = *canonical;
      } else {
        mapping.error = variable + "=" + *value + " does not name an existing directory";
      }
    }
    slot = std::move(mapping);
  }
  return *slot;
}

// The environment comes first, then the system, then inference. A mapping with an error gives
// nothing instead of falling through, so a mistyped variable does not quietly lead to another
// directory.
std::optional<std::string> DosNames::UsableDriveRoot(char drive) {
  const Mapping& mapping = MappingOf(drive);
  if (mapping.set) {
    if (!mapping.error.empty())
      return std::nullopt;
    return mapping.root;
  }
  if (std::optional<std::string> system = SystemDriveRoot(drive))
    return system;
  return inferred_[static_cast<std::size_t>(drive - 'A')];
}

// Tries the start directory as the shell spelt it, then both sides as canonical paths, so a root
// given through a link is still recognised.
bool DosNames::HoldsStartDirectory(const std::string& root) {
  if (!logical_start_.empty() && IsUnder(root, logical_start_))
    return true;
  const std::optional<std::string> canonical = CanonicalPath(root);
  return canonical && !physical_start_.empty() && IsUnder(*canonical, physical_start_);
}

// The outer optional tells whether the search was made, the inner one whether it found a root. A
// fruitless search is thus remembered too, until InferFromReportDir resets it.
const std::optional<std::string>& DosNames::CurrentDriveRoot() {
  if (!current_drive_root_) {
    std::optional<std::string> chosen;
    // The report directory names the start directory, so its drive is the one the
    // program was started on; otherwise the most specific drive holding it.
    if (report_drive_ != 0) {
      std::optional<std::string> root = UsableDriveRoot(report_drive_);
      if (root && HoldsStartDirectory(*root))
        chosen = std::move(root);
    }
    if (!chosen) {
      for (char candidate = 'A'; candidate <= 'Z'; ++candidate) {
        std::optional<std::string> root = UsableDriveRoot(candidate);
        // Roots that hold the same directory lie on one path, so the longer is the deeper: for a
        // start in /srv/dos/main, /srv/dos beats /srv. On equal length the earlier letter stays.
        if (root && HoldsStartDirectory(*root) && (!chosen || root->size() > chosen->size())) {
          chosen = std::move(root);
        }
      }
    }
    // Set only when the report directory was rooted but named no drive.
    if (!chosen)
      chosen = inferred_current_root_;
    current_drive_root_ = std::move(chosen);
  }
  return *current_drive_root_;
}

// Gives the host directory a parsed name starts from, or nothing with the reason in refusal, which
// is left untouched on success. A relative name gets an empty first part and the start directory's
// key as the second; the other kinds carry the same text in both.
std::optional<DosNames::Root> DosNames::RootOf(const DosNameSyntax& syntax, std::string& refusal) {
  switch (syntax.root) {
    case NameRoot::kRelative:
      return Root{"", cwd_key_};
    case NameRoot::kNative: {
      const std::string root = NativeRoot(physical_start_);
      return Root{root, root};
    }
    case NameRoot::kDrive: {
      // Checked ahead of UsableDriveRoot, which answers a bad mapping and an unknown drive alike,
      // while the two need different messages.
      const Mapping& mapping = MappingOf(syntax.drive);
      if (mapping.set && !mapping.error.empty()) {
        refusal = "drive " + DriveLabel(syntax.drive) + " " + mapping.error;
        return std::nullopt;
      }
      if (std::optional<std::string> root = UsableDriveRoot(syntax.drive)) {
        return Root{*root, *root};
      }
      refusal = "drive " + DriveLabel(syntax.drive) +
                " is neither mapped nor inferable from the report directory; set " +
                DriveVariable(syntax.drive) + " to its host directory";
      return std::nullopt;
    }
    case NameRoot::kCurrentDrive:
      if (const std::optional<std::string>& root = CurrentDriveRoot())
        return Root{*root, *root};
      refusal = "the name has no drive and no current drive is known; set " +
                std::string(kDriveVariablePrefix) +
                "X (X the drive that holds the start directory) to that drive's host directory";
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace pexor
