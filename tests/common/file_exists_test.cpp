/*
 * Checks the answers "Y" and "N" that FileExists gives, together with its side effect of deleting
 * an empty file it was asked about by exact name. DeleteIfPresent and DirPath are tested
 * alongside. The permission cases need an unprivileged user, so a parent test run as root starts
 * NobodyChild in a child process and hands it the directory through an environment variable.
 */
#include "common/file_exists.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/dir_path.hpp"
#include "common/open_file.hpp"
#include "platform/errors.hpp"
#include "support/channel_fixture.hpp"
#include "support/posix_fixtures.hpp"

namespace pexor {
namespace {

namespace fs = std::filesystem;
using FileExistsTest = testing::ChannelTest;

TEST_F(FileExistsTest, AnEmptyFileAnswersNoAndIsRemoved) {
  Write("syspaths.cfg", "");
  Write("main.cfg", "x");
  // This call deletes the file, so the same question two lines down is answered for a name that is
  // no longer there.
  EXPECT_EQ(FileExists(names_, "SYSPATHS.CFG"), "N");
  EXPECT_FALSE(Has("syspaths.cfg"));
  EXPECT_EQ(FileExists(names_, "syspaths.cfg"), "N");
  EXPECT_EQ(FileExists(channels_, "Main.Cfg"), "Y");
  EXPECT_TRUE(Has("main.cfg"));
}

TEST_F(FileExistsTest, AWildcardNameLooksAtNoSizeAndRemovesNothing) {
  Write("MSG/ONE.NET", "");
  Write("MSG/TWO.NET", "");
  // Both matches are empty, yet the answer is "Y" and they stay: the rule for empty files holds
  // for exact names only.
  EXPECT_EQ(FileExists(names_, "msg\\*.net"), "Y");
  EXPECT_EQ(FileExists(names_, "MSG\\T?O.NET"), "Y");
  EXPECT_EQ(FileExists(names_, "MSG\\*.DAT"), "N");
  EXPECT_TRUE(Has("MSG/ONE.NET"));
  EXPECT_TRUE(Has("MSG/TWO.NET"));
}

TEST_F(FileExistsTest, OnlyOrdinaryFilesExist) {
  Write("MSG/AREA.DAT", "x");
  Write("plain", "x");
  testing::MakeFifo(tree_ / "start/pipe.dat");
  for (const char* name : {"MSG", "MSG\\", "missing.cfg", "nodir\\x.cfg", "plain\\x.cfg",
                           "pipe.dat", "/dev/null", ""}) {
    EXPECT_EQ(FileExists(names_, name), "N") << name;
  }
  // A FIFO answers "N" like an empty file, but must not be deleted like one.
  EXPECT_TRUE(Has("pipe.dat"));
}

// A drive without a mapping, or a rooted path without a drive, throws, so a caller cannot mistake
// it for an absent file.
TEST_F(FileExistsTest, AnUnresolvableNameIsARefusedOperationNotAnAnswer) {
  EXPECT_THROW(FileExists(names_, "Q:\\DATA\\PEXOR.REP"), FileError);
  EXPECT_THROW(FileExists(names_, "\\PEXOR.TXT"), FileError);
  EXPECT_THROW(DeleteIfPresent(names_, "Q:\\DATA\\PEXOR.REP"), FileError);
}

TEST_F(FileExistsTest, DeleteIfPresentLeavesNoOrdinaryFileOfTheName) {
  Write("work/Pexor.Sor", "lines");
  Write("empty.rep", "");
  DeleteIfPresent(channels_, "WORK\\PEXOR.SOR");
  DeleteIfPresent(names_, "EMPTY.REP");
  // An absent file is no error.
  DeleteIfPresent(names_, "never.there");
  EXPECT_FALSE(Has("work/Pexor.Sor"));
  EXPECT_FALSE(Has("empty.rep"));
  EXPECT_EQ(FileExists(names_, "work\\pexor.sor"), "N");
}

// Blanks go first, which can expose the backslash that goes next. Only one is dropped, so a
// doubled one leaves a single backslash, and leading blanks stay.
TEST(DirPath, DropsTrailingBlanksThenOneBackslash) {
  const struct {
    const char* text;
    const char* path;
  } cases[] = {
      {"C:\\MAIN\\", "C:\\MAIN"}, {"C:\\MAIN     ", "C:\\MAIN"}, {"C:\\", "C:"}, {"   ", ""},
      {"C:\\A\\\\", "C:\\A\\"},   {"  C:\\A\\ ", "  C:\\A"},     {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DirPath(c.text), c.path) << c.text;
}

// The part of UnwritableDirectoriesAsNobody that runs as user 65534.
TEST(NobodyChild, ReadOnlyFilesAndDirectories) {
  // Unset in an ordinary run, where this test skips itself.
  const char* dir = std::getenv("PEXOR_TEST_NOBODY_DIR");
  if (dir == nullptr)
    GTEST_SKIP() << "runs only inside UnwritableDirectoriesAsNobody";
  testing::ScopedCurrentDir cwd(dir);
  DosNames names(testing::FakeEnvironment({}));
  Channels channels(names);

  // The directory refuses the deletion, but the answer is still "N" and no error is raised;
  // DeleteIfPresent, in contrast, throws.
  EXPECT_EQ(FileExists(names, "RO\\EMPTY.DAT"), "N");
  EXPECT_TRUE(fs::exists("ro/EMPTY.DAT"));
  EXPECT_THROW(DeleteIfPresent(names, "ro\\full.dat"), FileError);
  // Read and write refused, then write refused: the open falls back to reading.
  OpenFile(channels, "RO\\FULL.DAT", "RANDOM", "", 1, 4);
  std::string record(4, '\0');
  channels.ReadRecord(1, 1, record.data());
  EXPECT_EQ(record, "data");
  EXPECT_THROW(channels.WriteAt(1, 0, "x"), FileError);
  EXPECT_THROW(OpenFile(channels, "RO\\NEW.DAT", "BINARY", "READ", 2, 0), FileError);
  // A skipped test also exits with status 0, so this marker is what tells the parent that the
  // checks really ran and passed.
  if (!::testing::Test::HasFailure())
    std::ofstream("done/passed") << "ok";
}

TEST(FileExistsPermissions, UnwritableDirectoriesAsNobody) {
  if (!testing::RunningAsRoot())
    GTEST_SKIP() << "needs root to run a child as user 65534";
  testing::ScratchTree tree;
  tree.Write("ro/EMPTY.DAT", "");
  tree.Write("ro/FULL.DAT", "data");
  // The child writes its marker here as user 65534, so the directory must be open to all.
  fs::permissions(tree.Dir("done"), fs::perms::all);
  const int status = testing::RunTestAsNobody(tree, "NobodyChild.*",
                                              {{"PEXOR_TEST_NOBODY_DIR", tree.Root().string()}});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(tree.Has("done/passed"));
  EXPECT_TRUE(tree.Has("ro/EMPTY.DAT"));
  EXPECT_EQ(tree.Read("ro/FULL.DAT"), "data");
}

}  // namespace
}  // namespace pexor
