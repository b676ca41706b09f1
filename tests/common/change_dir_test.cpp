/*
 * Checks that a directory text which leads nowhere returns false and leaves the process where it
 * was, while one that resolves moves it. The first two tests compare the process's current
 * directory before and after. The last moves away from a trace log to show that its removal does
 * not follow the move.
 */
#include "common/change_dir.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.hpp"
#include "support/channel_fixture.hpp"

namespace pexor {
namespace {

namespace fs = std::filesystem;
using ChangeDirTest = testing::ChannelTest;

TEST_F(ChangeDirTest, ChangesTheProgramsOwnDirectoryAndNeverFails) {
  tree_.Dir("start/Reports/Day");
  const fs::path start = fs::current_path();
  const std::string zeros(40, '\0');
  for (const std::string& text :
       {std::string(), std::string(40, ' '), zeros, std::string("Q:\\BBS"), std::string("\\BBS"),
        std::string("missing\\dir"), std::string("Q:")}) {
    EXPECT_FALSE(ChangeDir(names_, text)) << text;
    EXPECT_EQ(fs::current_path(), start) << text;
  }
  // Case differs from the disk, and the blanks hide a trailing backslash; neither may keep the
  // path from resolving.
  EXPECT_TRUE(ChangeDir(channels_, "reports\\DAY\\    "));
  EXPECT_EQ(fs::current_path(), fs::canonical(start / "Reports/Day"));
}

TEST_F(ChangeDirTest, ADriveRootIsReachedFromItsDirPath) {
  DosNames names(testing::FakeEnvironment({{"PEXOR_DRIVE_C", (tree_ / "start").string()}}));
  tree_.Dir("start/BBS");
  EXPECT_TRUE(ChangeDir(names, "c:\\bbs\\"));
  EXPECT_EQ(fs::current_path(), fs::canonical(tree_ / "start/BBS"));
  EXPECT_TRUE(ChangeDir(names, "C:\\"));
  EXPECT_EQ(fs::current_path(), fs::canonical(tree_ / "start"));
}

// After the move, the bare log name would match the other node's file in Report, so removal must
// use the directory in which the log was opened.
TEST_F(ChangeDirTest, TheTraceLogIsRemovedFromTheDirectoryItWasCreatedIn) {
  tree_.Write("start/Report/PEXOR3.LOG", "another node's");
  channels_.OpenTraceLog("PEXOR3.LOG");
  channels_.CloseTraceLog();
  ASSERT_TRUE(ChangeDir(channels_, "REPORT"));
  channels_.RemoveTraceLog();
  EXPECT_FALSE(Has("PEXOR3.LOG"));
  EXPECT_EQ(Read("Report/PEXOR3.LOG"), "another node's");

  channels_.OpenTraceLog("PEXOR4.LOG");  // still open: it is closed first
  fs::remove(tree_ / "start/Report/PEXOR4.LOG");
  try {
    channels_.RemoveTraceLog();
    FAIL();
  } catch (const FileError& error) {
    EXPECT_EQ(error.name(), "PEXOR4.LOG");
  }
  // The failed removal must still have closed the channel.
  EXPECT_FALSE(channels_.IsOpen(kTraceLogChannel));
}

}  // namespace
}  // namespace pexor
