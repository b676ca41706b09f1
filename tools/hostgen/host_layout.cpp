/*
 * Gives each directory of the sample host two forms: a real path below the output directory, and
 * the text by which the host's own files name it. The constructor fixes the drive path and the
 * style, on which every later answer depends. SlotText and NetworkDirText both build their text
 * through Name, so the separator rules of a style are kept in one place.
 */
#include "host_layout.hpp"

#include <array>

#include "host/system_paths.hpp"

namespace pexor::hostgen {

namespace {

struct SlotDir {
  std::string_view relative;
  bool trailing_separator;  // hosts write both forms; the program drops one "\"
};

// Slots 1..9; 2, 5, 6 and 9 are not read by the program and name no directory here.
constexpr std::array<SlotDir, kSlotCount> kSlotDirs = {{
    {"BBS", false},
    {"BBS/FILES", false},
    {"BBS/DATA", true},
    {"BBS/NET", false},
    {"BBS/DOORS", true},
    {"BBS/TEMP", false},
    {"BBS/WORK", true},
    {"BBS/MSGS", false},
    {"BBS/LOGS", false},
}};

}  // namespace

HostLayout::HostLayout(const std::filesystem::path& out, SlotStyle style)
    : drive_(std::filesystem::absolute(out).lexically_normal()), style_(style) {
  if (!drive_.has_filename() && drive_.has_relative_path()) {
    drive_ = drive_.parent_path();  // "dir/" names dir
  }
  if (style_ != SlotStyle::kNative)
    return;
  if (drive_.native().find('\\') != std::string::npos) {
    throw UsageError("--slots native: the path " + drive_.native() +
                     " holds a backslash, which the host reads as a separator");
  }
  // SlotText already works here because drive_ and style_ are set. Checking the slots now makes a
  // long path fail before any file is written.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (SlotText(slot).size() > kSlotWidth) {
      throw UsageError("--slots native: " + SlotText(slot) + " is longer than the " +
                       std::to_string(kSlotWidth) + " characters of a slot; use a shorter --out");
    }
  }
}

std::filesystem::path HostLayout::network_dir(int number) const {
  return Dir("BBS/NET" + std::to_string(number));
}

// "BBS/DATA" with a trailing separator becomes "C:\BBS\DATA\" in DOS style, "\BBS\DATA\" in bare
// style and, for a drive of "/tmp/out", "/tmp/out/BBS/DATA" in native style.
std::string HostLayout::Name(std::string_view relative, bool trailing_separator) const {
  std::string name;
  char separator = '\\';
  switch (style_) {
    case SlotStyle::kDos:
      name.append("C:").push_back(separator);
      break;
    case SlotStyle::kBare:
      name.push_back(separator);
      break;
    case SlotStyle::kNative:
      name = drive_.native();
      // A drive of "/" already ends in the separator and must not get a second one.
      if (name.empty() || name.back() != '/')
        name += '/';
      separator = '/';
      trailing_separator = false;  // "/x/\file" would hold an empty component
      break;
  }
  for (char c : relative)
    name += c == '/' ? separator : c;
  if (trailing_separator)
    name += separator;
  return name;
}

std::string HostLayout::SlotText(int slot) const {
  // Slots count from 1; at() throws for any number outside 1..9, including 0, which wraps to a
  // huge index.
  const SlotDir& dir = kSlotDirs.at(static_cast<std::size_t>(slot - 1));
  return Name(dir.relative, dir.trailing_separator);
}

std::string HostLayout::NetworkDirText(int number) const {
  return Name("BBS/NET" + std::to_string(number), false);
}

}  // namespace pexor::hostgen
