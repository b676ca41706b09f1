// DOS names on Windows: drive letters are the system's own unless PEXOR_DRIVE_X maps
// one, and names reach the files in any letter case.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos_names.hpp"
#include "platform/errors.hpp"
#include "platform/file_entries.hpp"
#include "platform/host_path_rules.hpp"
#include "support/temp_tree.hpp"

namespace pexor {
namespace {

using testing::FakeEnvironment;
using testing::ScopedCurrentDir;
using testing::ScratchTree;

// The tree's path as the program spells a host path: "C:/users/.../pexor-test-...".
std::string Key(const ScratchTree& tree) {
  return CanonicalPath(tree.Root().string()).value();
}

std::string WithBackslashes(std::string path) {
  for (char& c : path)
    c = c == '/' ? '\\' : c;
  return path;
}

TEST(Win32Names, AWindowsPathIsUsedAsItStands) {
  ScratchTree tree;
  tree.Write("BBS/DATA/USERFILE.DAT", "user");
  const std::string root = Key(tree);
  DosNames names(FakeEnvironment({}));
  // C:\...\BBS\DATA as the host's configuration holds it, in any letter case.
  const std::string dos = WithBackslashes(root) + "\\bbs\\data\\userfile.dat";
  const HostPath where = names.Resolve(dos, "open");
  EXPECT_EQ(ComparablePath(where.path), ComparablePath(root + "/BBS/DATA/USERFILE.DAT"));
  const std::optional<FoundFile> found = names.FindFirstFile(dos, "look up");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->length, 4);
  EXPECT_TRUE(IsAbsoluteHostPath(where.key));
}

TEST(Win32Names, AMappedDriveStillMapsAndGivesTheCurrentDrive) {
  ScratchTree tree;
  tree.Write("host/BBS/MAIN.CFG", "cfg");
  const std::string host = Key(tree) + "/host";
  const ScopedCurrentDir in_main(tree / "host" / "BBS");
  DosNames names(FakeEnvironment({{"PEXOR_DRIVE_Q", WithBackslashes(host)}}));
  names.InferFromReportDir("Q:\\BBS");
  EXPECT_EQ(ComparablePath(names.Resolve("Q:\\BBS\\main.cfg", "open").path),
            ComparablePath(host + "/BBS/MAIN.CFG"));
  // No drive: the mapped drive that holds the start directory.
  EXPECT_EQ(ComparablePath(names.Resolve("\\BBS\\MAIN.CFG", "open").path),
            ComparablePath(host + "/BBS/MAIN.CFG"));
}

TEST(Win32Names, ABadMappingIsRefusedNamingTheVariable) {
  ScratchTree tree;
  DosNames names(FakeEnvironment({{"PEXOR_DRIVE_Q", tree.Root().string() + "\\missing"}}));
  try {
    names.Resolve("Q:\\BBS\\MAIN.CFG", "open");
    FAIL();
  } catch (const FileError& error) {
    EXPECT_EQ(error.name(), "Q:\\BBS\\MAIN.CFG");
    EXPECT_NE(error.reason().find("PEXOR_DRIVE_Q="), std::string::npos) << error.reason();
  }
}

TEST(Win32Names, NativeNamesStartAtTheRootOfTheStartDrive) {
  ScratchTree tree;
  tree.Write("x/MARK.TXT", "m");
  const std::string root = Key(tree);
  const ScopedCurrentDir in_tree(tree.Root());
  DosNames names(FakeEnvironment({}));
  // "/users/.../x/MARK.TXT" on the drive the run started on.
  const std::string native = root.substr(2) + "/x/MARK.TXT";
  EXPECT_EQ(ComparablePath(names.Resolve(native, "open").path),
            ComparablePath(root + "/x/MARK.TXT"));
}

}  // namespace
}  // namespace pexor
