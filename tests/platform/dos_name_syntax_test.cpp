/*
 * Checks the pure text rules for names: how ParseDosName splits one into a kind of root, a drive
 * letter and components, and how SameNameNoCase and MatchesWildcard compare names. Nothing here
 * looks at a disk, so a ".." is settled from the text alone.
 */
#include "platform/dos_name_syntax.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/name_matching.hpp"

namespace pexor {
namespace {

using Components = std::vector<std::string>;

// A literal with its NUL bytes kept.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the NUL that closes the literal, so N - 1 keeps the bytes as written, inner NULs
  // included.
  return std::string(text, N - 1);
}

TEST(ParseDosName, RootsSeparatorsDotsAndNul) {
  struct Case {
    std::string name;
    NameRoot root;
    // Upper case whatever the name used, and 0 when it gives no drive.
    char drive;
    // Below a root a surplus ".." is dropped, but a relative name keeps it, since there may be a
    // directory above. In "..\A\..\..\B" the second ".." cancels A and the third stays, giving
    // "..", "..", "B".
    Components components;
  } cases[] = {
      {"C:\\BBS\\WORK", NameRoot::kDrive, 'C', {"BBS", "WORK"}},
      {"c:/bbs/work/", NameRoot::kDrive, 'C', {"bbs", "work"}},  // either case, either slash
      {"C:", NameRoot::kDrive, 'C', {}},
      {"C:BBS", NameRoot::kDrive, 'C', {"BBS"}},
      {"\\PEXOR.TXT", NameRoot::kCurrentDrive, 0, {"PEXOR.TXT"}},
      {"/srv/bbs\\x", NameRoot::kNative, 0, {"srv", "bbs", "x"}},
      {"main.cfg", NameRoot::kRelative, 0, {"main.cfg"}},
      {"", NameRoot::kRelative, 0, {}},
      {"C:\\A\\.\\B\\\\C", NameRoot::kDrive, 'C', {"A", "B", "C"}},
      {"C:\\A\\..\\B", NameRoot::kDrive, 'C', {"B"}},
      {"C:\\..\\..\\A", NameRoot::kDrive, 'C', {"A"}},  // never above the drive's root
      {"\\..\\A", NameRoot::kCurrentDrive, 0, {"A"}},
      {"/../etc", NameRoot::kNative, 0, {"etc"}},
      {"..\\A\\..\\..\\B", NameRoot::kRelative, 0, {"..", "..", "B"}},
      {Bytes("C:\\MSG\\AREA\0\0\0.DAT"), NameRoot::kDrive, 'C', {"MSG", "AREA"}},
      {Bytes("C:\\MSG\\\0\0\0\0.DAT"), NameRoot::kDrive, 'C', {"MSG"}},
      {Bytes("\0C:\\X"), NameRoot::kRelative, 0, {}},
      {"1:\\X", NameRoot::kRelative, 0, {"1:", "X"}},  // not a drive letter
  };
  for (const Case& c : cases) {
    const DosNameSyntax parsed = ParseDosName(c.name);
    EXPECT_EQ(parsed.root, c.root) << c.name;
    EXPECT_EQ(parsed.drive, c.drive) << c.name;
    EXPECT_EQ(parsed.components, c.components) << c.name;
  }
}

TEST(NameMatching, CaseAndWildcards) {
  EXPECT_TRUE(SameNameNoCase("Pexor.Sor", "PEXOR.SOR"));
  EXPECT_FALSE(SameNameNoCase("\xe4.TXT", "\xc4.TXT"));  // only ASCII letters fold
  EXPECT_FALSE(SameNameNoCase("[", "{"));
  struct Case {
    // "*" may stand for nothing while "?" needs exactly one character, and brackets are ordinary
    // characters. In "A*B*C" the name has to end at the C, so "AxxBxxCx" fails on its last letter.
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*", "ANYTHING.DAT", true},
      {"*.dat", "AREA.DAT", true},
      {"*.DAT", "AREA.NET", false},
      {"A?EA.*", "area.net", true},
      {"?", "", false},
      {"*", "", true},
      {"A*B*C", "AxxBxxBxxC", true},
      {"A*B*C", "AxxBxxCx", false},
      {"??.TXT", "ABC.TXT", false},
      {"net.*", "NET.12", true},
      {"[a]", "[A]", true},
      {"*X", "XXXXXXXXXXXXXY", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

}  // namespace
}  // namespace pexor
