/*
 * Checks that Windows device names are recognised from their text and kept away from file
 * operations. The first test gives single names and whole paths to the two text checks; the second
 * puts such names inside a real directory and tries to open, examine and remove them.
 */
#include "platform/win32/reserved_names.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.hpp"
#include "platform/file_entries.hpp"
#include "platform/host_file.hpp"
#include "support/temp_tree.hpp"

namespace pexor {
namespace {

TEST(ReservedNames, DeviceNamesInAnyCaseWithAnyExtension) {
  // The part before the first dot decides, without its trailing spaces, so "NUL .DAT" and
  // "lpt9.x.y" both count.
  for (const char* name : {"CON", "con", "Prn", "AUX", "NUL", "nul.dat", "NUL .DAT", "CON.", "COM1",
                           "com9.log", "LPT1", "lpt9.x.y", "AUX  "}) {
    EXPECT_TRUE(win32::IsReservedDeviceName(name)) << name;
  }
  // COM and LPT need exactly one digit from 1 to 9: COM0, COM10 and plain LPT are ordinary names.
  for (const char* name :
       {"CONS", "NULL", "COM0", "COM10", "LPT", "XCON", "CON_1", "NU.L", "", "AREA.DAT", "COM"}) {
    EXPECT_FALSE(win32::IsReservedDeviceName(name)) << name;
  }
  EXPECT_TRUE(win32::NamesReservedDevice("C:/BBS/MSGS/NUL.DAT"));
  // A device name counts as a directory in the middle of a path too.
  EXPECT_TRUE(win32::NamesReservedDevice("C:\\BBS\\con\\AREA.DAT"));
  EXPECT_FALSE(win32::NamesReservedDevice("C:\\BBS\\MSGS\\AREA.DAT"));
}

TEST(ReservedNames, RefusedForEveryOperationAndNeverFound) {
  testing::ScratchTree tree;
  for (const char* leaf : {"NUL", "con.dat", "COM1.TXT", "LPT2"}) {
    const std::string path = (tree / leaf).string();
    for (const OpenRequest& request : {OpenRequest{FileAccess::kRead, false, false, false},
                                       OpenRequest{FileAccess::kWrite, true, true, false},
                                       OpenRequest{FileAccess::kReadWrite, true, false, true}}) {
      try {
        HostFile::Open(path, request, leaf);
        ADD_FAILURE() << leaf << " was opened";
      } catch (const FileError& error) {
        EXPECT_EQ(error.operation(), "open");
        EXPECT_EQ(error.name(), leaf);
        EXPECT_EQ(error.reason(), "it is a reserved device name");
      }
    }
    EXPECT_NE(ExamineEntry(path).kind, EntryKind::kRegular) << leaf;
    EXPECT_EQ(RemoveEntry(path), std::optional<std::string>("it is a reserved device name"));
  }
  // Two of the requests may create a file, so the empty tree shows that the refusal left nothing
  // behind.
  EXPECT_EQ(tree.Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pexor
