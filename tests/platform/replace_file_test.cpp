// A file replaced piece by piece: readers see the earlier file until the rename, and no
// temporary file stays either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/errors.hpp"
#include "platform/replace_file.hpp"
#include "support/temp_tree.hpp"

namespace pexor {
namespace {

using testing::ScratchTree;

TEST(FileReplacement, PiecesReplaceTheFileWholeOnlyOnCommit) {
  ScratchTree tree;
  const std::string path = tree.Write("run.html", "the earlier page").string();
  {
    FileReplacement file(path);
    file.Write("the new ");
    file.Write("");
    file.Write("page");
    EXPECT_EQ(ScratchTree::ReadFile(path), "the earlier page");
    file.Commit();
  }
  EXPECT_EQ(ScratchTree::ReadFile(path), "the new page");
  EXPECT_EQ(tree.Names(), std::vector<std::string>{"run.html"});

  // Given up half way (a later piece failed, say): the earlier file as it was.
  {
    FileReplacement file(path);
    file.Write("half of a ");
  }
  EXPECT_EQ(ScratchTree::ReadFile(path), "the new page");
  EXPECT_EQ(tree.Names(), std::vector<std::string>{"run.html"});
}

TEST(FileReplacement, MakesAFileWhereThereWasNone) {
  ScratchTree tree;
  const std::string path = (tree / "run.csv").string();
  ReplaceFileWith(path, "file,title\r\n");
  EXPECT_EQ(ScratchTree::ReadFile(path), "file,title\r\n");
  EXPECT_EQ(tree.Names(), std::vector<std::string>{"run.csv"});
}

TEST(FileReplacement, ADirectoryPutInThePlaceMeanwhileStaysAndTheCommitFails) {
  ScratchTree tree;
  const std::string path = tree.Write("run.json", "the earlier file").string();
  {
    FileReplacement file(path);
    file.Write("the new file");
    std::filesystem::remove(path);
    tree.Write("run.json/inside", "kept");
    EXPECT_THROW(file.Commit(), FileError);
  }
  EXPECT_EQ(tree.Read("run.json/inside"), "kept");
  EXPECT_EQ(tree.Names(), std::vector<std::string>{"run.json"});
}

}  // namespace
}  // namespace pexor
