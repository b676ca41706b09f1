/*
 * Compares names byte by byte through Fold, which changes only ASCII a-z and so does not depend on
 * the locale.
 */
#include "platform/name_matching.hpp"

#include <cstddef>

namespace pexor {

namespace {

char Fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string FoldNameCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    c = Fold(c);
  return folded;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i]))
      return false;
  }
  return true;
}

bool HasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // Greedy match that backtracks to the last "*" only: linear in practice, no recursion.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_n = 0;
  while (n < name.size()) {
    // Tested before equality, so that a "*" in the pattern stays a wildcard even where the name
    // holds a "*" too.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // The last star takes one byte more and the pattern resumes just after it: for "*ab" and
      // "aab", "b" fails at index 1, then "ab" matches from there.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  // The name is used up, and stars left over may stand for nothing: "a**" matches "a".
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

}  // namespace pexor
