/*
 * Splits a DOS name into its kind of root, its drive and its components by text alone, without
 * asking the file system. The first characters settle the root, then one pass cuts the rest at
 * either slash and resolves "." and ".." on the way.
 */
#include "platform/dos_name_syntax.hpp"

#include <algorithm>

namespace pexor {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

DosNameSyntax ParseDosName(std::string_view name) {
  name = NameBeforeNul(name);
  DosNameSyntax parsed;
  std::string_view rest = name;
  if (!rest.empty() && rest.front() == '/') {
    parsed.root = NameRoot::kNative;
  } else if (rest.size() >= 2 && IsAsciiLetter(rest[0]) && rest[1] == ':') {
    parsed.root = NameRoot::kDrive;
    // Clearing this bit turns an ASCII letter to upper case: 0x63 (c) becomes 0x43 (C).
    parsed.drive = static_cast<char>(rest[0] & ~0x20);
    rest.remove_prefix(2);
  } else if (!rest.empty() && rest.front() == '\\') {
    parsed.root = NameRoot::kCurrentDrive;
  }
  const bool rooted = parsed.root != NameRoot::kRelative;
  parsed.components.reserve(
      static_cast<std::size_t>(std::count_if(rest.begin(), rest.end(), IsSeparator)) + 1);

  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end]))
      ++end;
    const std::string_view component = rest.substr(start, end - start);
    if (component.empty() || component == ".") {
      // nothing: doubled separators and "." change nothing
    } else if (component == "..") {
      // At a root, ".." has nowhere to go and vanishes: "\..\A" gives "A". A relative "..\..\A"
      // keeps both.
      if (!parsed.components.empty() && parsed.components.back() != "..") {
        parsed.components.pop_back();
      } else if (!rooted) {
        parsed.components.emplace_back(component);
      }
    } else {
      parsed.components.emplace_back(component);
    }
    start = end + 1;
  }
  return parsed;
}

}  // namespace pexor
