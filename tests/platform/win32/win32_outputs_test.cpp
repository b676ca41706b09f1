// What the extension outputs need of Windows: a whole file replaced in one rename, and
// the identity that tells two names of one file apart from two files.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/errors.hpp"
#include "platform/file_identity.hpp"
#include "platform/replace_file.hpp"
#include "support/temp_tree.hpp"

namespace pexor {
namespace {

using testing::ScratchTree;

// Gives the reason of the FileError that refuses the write, after checking that it names the
// operation and the path. An empty result means the replacement went through, so a comparison with
// an expected reason fails then too.
std::string ReplaceRefusal(const std::string& path) {
  try {
    ReplaceFileWith(path, "new");
  } catch (const FileError& error) {
    EXPECT_EQ(error.operation(), "write");
    EXPECT_EQ(error.name(), path);
    return error.reason();
  }
  return "";
}

TEST(Win32Outputs, AFileIsReplacedWholeAndNoTemporaryStays) {
  ScratchTree tree;
  const std::string path = tree.Write("flow.json", "the earlier page").string();
  ReplaceFileWith(path, "the new one");
  EXPECT_EQ(ScratchTree::ReadFile(path), "the new one");
  // A target that does not exist yet is created. The listing below would show a leftover temporary
  // beside the two names.
  ReplaceFileWith((tree / "fresh.csv").string(), "made");
  EXPECT_EQ(tree.Names(), (std::vector<std::string>{"flow.json", "fresh.csv"}));

  tree.Dir("dir");
  EXPECT_EQ(ReplaceRefusal((tree / "dir").string()), "it is not a regular file");
  EXPECT_EQ(ReplaceRefusal((tree / "NUL.html").string()), "it is a reserved device name");
  EXPECT_EQ(ReplaceRefusal((tree / "gone" / "x.csv").string()), "No such file or directory");
  // The three refusals leave nothing behind: beyond the earlier two files there is just the
  // directory made above.
  EXPECT_EQ(tree.Names(), (std::vector<std::string>{"dir", "flow.json", "fresh.csv"}));
}

TEST(Win32Outputs, TwoNamesOfOneFileHaveOneIdentity) {
  ScratchTree tree;
  const std::string first = tree.Write("pexor.txt", "report").string();
  // Holds the same bytes as the first file, so an identity drawn from contents would make the two
  // look like one.
  const std::string other = tree.Write("other.txt", "report").string();
  const std::string link = (tree / "link.txt").string();
  ASSERT_TRUE(CreateHardLinkA(link.c_str(), first.c_str(), nullptr));
  // Without this check, two failed lookups could compare equal below.
  ASSERT_TRUE(FileIdentityOf(first));
  EXPECT_EQ(FileIdentityOf(first), FileIdentityOf(link));
  EXPECT_NE(FileIdentityOf(first), FileIdentityOf(other));
  EXPECT_TRUE(FileIdentityOf(tree.Root().string()));  // a directory has one too
  EXPECT_FALSE(FileIdentityOf((tree / "missing").string()));
}

}  // namespace
}  // namespace pexor
