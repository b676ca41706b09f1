/*
 * Checks how DosNames turns DOS-style names into paths on a host that tells upper from lower case,
 * with drives mapped by PEXOR_DRIVE_ variables or inferred from the report directory. A test lays
 * out a scratch tree, calls StartIn to enter a directory and make the resolver there, and then
 * asks through Path, Refusal or the resolver itself. The resolver keeps directory listings between
 * calls. Several tests therefore change the disk behind its back, to pin down when a listing is
 * believed and when it is read again.
 */
#include "platform/dos_names.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/errors.hpp"
#include "platform/host_file.hpp"
#include "support/temp_tree.hpp"

namespace pexor {
namespace {

using testing::FakeEnvironment;
using testing::ScopedCurrentDir;
using testing::ScratchTree;
namespace fs = std::filesystem;

class DosNamesTest : public ::testing::Test {
 protected:
  // Starts the resolver in dir (below the tree), with exactly these variables.
  DosNames& StartIn(const std::string& dir, std::map<std::string, std::string> environment = {}) {
    // The directory is entered before the resolver is made, which takes it as its start directory.
    // A second StartIn in one test replaces both.
    cwd_.emplace(tree_.Dir(dir));
    names_ = std::make_unique<DosNames>(FakeEnvironment(std::move(environment)));
    return *names_;
  }
  // Links are resolved because expected paths are compared as text, and the temporary directory
  // may itself lie behind a link.
  std::string Root() const { return fs::canonical(tree_.Root()).string(); }
  // A refusal is not caught here: the FileError ends the test, so it cannot pass for an empty
  // path.
  std::string Path(std::string_view name, NameUse use = NameUse::kLookUp) {
    return names_->Resolve(name, "open", use).path;
  }
  // The message of the FileError a name gives, or "" when it resolves.
  std::string Refusal(std::string_view name) {
    try {
      names_->Resolve(name, "open");
    } catch (const FileError& error) {
      return error.what();
    }
    return "";
  }
  // Resolves for creation, makes the file under the host path and then reports it with
  // NoteCreated. Without that last call a kept listing would lack the new name, and later lookups
  // go by that listing.
  void Create(std::string_view name) {
    const HostPath where = names_->Resolve(name, "open", NameUse::kCreate);
    HostFile::Open(where.path, {FileAccess::kWrite, true, false, false}, name).Close();
    names_->NoteCreated(where);
  }

  // Members are destroyed from the last to the first, so the tree outlives both the directory
  // guard and the resolver.
  ScratchTree tree_;
  std::optional<ScopedCurrentDir> cwd_;
  std::unique_ptr<DosNames> names_;
};

TEST_F(DosNamesTest, ComponentsMatchWithoutRegardToCaseAcrossSeparatorsAndDots) {
  tree_.Write("dosc/BBS/Work/Pexor.Sor", "x");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  const std::string expected = Root() + "/dosc/BBS/Work/Pexor.Sor";
  // Each spelling comes down to the parts BBS, WORK and PEXOR.SOR: "." and the doubled separator
  // vanish, ".." cancels WORK, and ".." at the drive's root does nothing. The path then takes the
  // spelling found on disk.
  for (const char* name :
       {"C:\\BBS\\WORK\\PEXOR.SOR", "c:\\bbs\\work\\pexor.sor", "C:/Bbs/wORK/pexor.SOR",
        "C:\\BBS\\.\\WORK\\..\\work\\\\PEXOR.SOR", "C:\\..\\..\\BBS\\WORK\\PEXOR.SOR"}) {
    EXPECT_EQ(Path(name), expected) << name;
  }
}

TEST_F(DosNamesTest, AmongVariantsTheSmallestInByteOrderIsTakenWhicheverSpellingIsAsked) {
  tree_.Write("dosc/readme.txt", "lower");
  tree_.Write("dosc/README.TXT", "upper");
  tree_.Write("dosc/ReadMe.txt", "mixed");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  for (const char* name :
       {"C:\\readme.txt", "C:\\README.TXT", "C:\\ReadMe.txt", "c:\\rEADME.TXT"}) {
    // Capitals come before small letters in byte order, so README.TXT is less than ReadMe.txt,
    // which is less than readme.txt. An exact match gets no preference; otherwise two spellings of
    // one name could lead to different files.
    EXPECT_EQ(Path(name), Root() + "/dosc/README.TXT") << name;
  }
}

TEST_F(DosNamesTest, ANewNameKeepsItsSpellingInFullAndIsFoundInAnySpellingAfterwards) {
  tree_.Dir("dosc/MSG");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  const HostPath where =
      names_->Resolve("C:\\msg\\Very Long Area Name.Data", "open", NameUse::kCreate);
  // The directory takes its spelling from the disk, MSG for "msg", while the new leaf keeps the
  // one it was asked for.
  EXPECT_EQ(where.path, Root() + "/dosc/MSG/Very Long Area Name.Data");  // not cut to 8.3
  // No entry matched the leaf, which tells the caller that the file would be new.
  EXPECT_FALSE(where.leaf_listed);
  Create("C:\\msg\\Very Long Area Name.Data");
  EXPECT_EQ(Path("C:\\MSG\\VERY LONG AREA NAME.DATA"), where.path);
  // The lookup in capitals found the one file; no second spelling has appeared beside it.
  EXPECT_EQ(tree_.Names("dosc/MSG"), std::vector<std::string>{"Very Long Area Name.Data"});
}

TEST_F(DosNamesTest, AKeptListingIsReadAgainOnAMissBeforeANameIsCreated) {
  tree_.Write("dosc/MSG/ONE.DAT", "1");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  EXPECT_EQ(Path("C:\\MSG\\one.dat"), Root() + "/dosc/MSG/ONE.DAT");  // listing now kept

  // Another node creates files after the listing was read.
  tree_.Write("dosc/MSG/Area.Dat", "2");
  // Going by the kept listing would make AREA.DAT as a second file next to the other node's
  // Area.Dat.
  EXPECT_EQ(Path("C:\\MSG\\AREA.DAT", NameUse::kCreate), Root() + "/dosc/MSG/Area.Dat");
  tree_.Write("dosc/MSG/late.txt", "3");
  tree_.Write("dosc/MSG/LATE.TXT", "4");
  // "late.txt" exists exactly as asked, and still the smaller spelling is the answer. Taking the
  // exact file without reading the directory would give a different one.
  EXPECT_EQ(Path("C:\\MSG\\late.txt"), Root() + "/dosc/MSG/LATE.TXT");
}

TEST_F(DosNamesTest, AStaleKeptMatchIsLookedUpAfresh) {
  tree_.Write("dosc/OLD.TXT", "old");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  // Puts OLD.TXT into the kept listing, which goes stale when the file is replaced below.
  ASSERT_TRUE(names_->FindFirstFile("C:\\old.txt", "look up"));
  fs::remove(tree_ / "dosc/OLD.TXT");
  tree_.Write("dosc/old.txt", "new one");
  const std::optional<FoundFile> found = names_->FindFirstFile("C:\\OLD.TXT", "look up");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->where.path, Root() + "/dosc/old.txt");
  // Seven bytes are "new one"; the length 3 of the old file would mean that stale details were
  // returned.
  EXPECT_EQ(found->length, 7);
}

TEST_F(DosNamesTest, AMissOfALookupTrustsTheKeptListing) {
  tree_.Write("dosc/MSG/ONE.DAT", "1");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  EXPECT_FALSE(names_->FindFirstFile("C:\\MSG\\TWO.NET", "look up"));  // listing now kept
  // Another node's file in another spelling: a lookup goes by the name as written, a
  // create reads the directory again.
  tree_.Write("dosc/MSG/Two.Net", "2");
  EXPECT_FALSE(names_->FindFirstFile("C:\\MSG\\TWO.NET", "look up"));
  EXPECT_TRUE(names_->FindFirstFile("C:\\MSG\\Two.Net", "look up"));
  // A create may not trust the miss, or it would leave TWO.NET beside Two.Net.
  EXPECT_EQ(Path("C:\\MSG\\TWO.NET", NameUse::kCreate), Root() + "/dosc/MSG/Two.Net");
  // A directory on the way that has gone is looked up afresh.
  fs::rename(tree_ / "dosc/MSG", tree_ / "dosc/msg");
  EXPECT_TRUE(names_->FindFirstFile("C:\\MSG\\ONE.DAT", "look up"));
}

TEST_F(DosNamesTest, OwnRemovalsKeepTheListingCurrent) {
  tree_.Write("dosc/A.TXT", "upper");
  tree_.Write("dosc/a.txt", "lower");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  const HostPath first = names_->Resolve("C:\\a.txt", "remove");
  EXPECT_EQ(first.leaf, "A.TXT");
  // A false result means that there was no error: the next lookup no longer finds A.TXT.
  EXPECT_FALSE(names_->Remove(first));
  // With A.TXT gone the next smallest spelling takes its place, even for a request in capitals.
  // The listing has to lose just the removed entry.
  EXPECT_EQ(Path("C:\\A.TXT"), Root() + "/dosc/a.txt");
}

TEST_F(DosNamesTest, DriveMappingsAreCheckedAndMadeAbsoluteOnce) {
  tree_.Dir("start/dmap/X");
  tree_.Write("plainfile", "x");
  // A relative mapping counts from the start directory. It has to be fixed before ChangeDirectory
  // below, after which "dmap" would be looked for inside dmap/X.
  StartIn("start", {{"PEXOR_DRIVE_D", "dmap"},
                    {"PEXOR_DRIVE_E", (tree_ / "missing").string()},
                    {"PEXOR_DRIVE_F", (tree_ / "plainfile").string()},
                    {"PEXOR_DRIVE_G", ""}});
  EXPECT_EQ(Path("d:\\x"), Root() + "/start/dmap/X");
  ASSERT_TRUE(names_->ChangeDirectory("D:\\X"));
  EXPECT_EQ(Path("D:\\X"), Root() + "/start/dmap/X");  // still below the start directory

  // E is mapped to a path that does not exist and F to a plain file. The message has to name both
  // the drive and the variable, so the user knows what to correct.
  for (const char drive : {'E', 'F'}) {
    const std::string message = Refusal(std::string(1, drive) + ":\\ANY");
    EXPECT_NE(message.find(std::string(1, drive) + ":"), std::string::npos) << message;
    EXPECT_NE(message.find(std::string("PEXOR_DRIVE_") + drive), std::string::npos) << message;
  }
  EXPECT_NE(Refusal("G:\\ANY"), "");  // an empty variable maps nothing
}

TEST_F(DosNamesTest, UnresolvableNamesAreRefusedForEveryOperation) {
  StartIn("start");
  const std::string message = Refusal("Q:\\BBS\\PEXOR.TXT");
  EXPECT_NE(message.find("Q:\\BBS\\PEXOR.TXT"), std::string::npos) << message;
  EXPECT_NE(message.find("drive Q:"), std::string::npos) << message;
  EXPECT_NE(message.find("PEXOR_DRIVE_Q"), std::string::npos) << message;
  // Without a drive letter the message can give only the common beginning of the variable names.
  EXPECT_NE(Refusal("\\PEXOR.TXT").find("PEXOR_DRIVE_"), std::string::npos);
  EXPECT_THROW(names_->FindFirstFile("Q:\\*.*", "look up"), FileError);
  EXPECT_THROW(names_->FindFirstFile("\\PEXOR.TXT", "look up"), FileError);
  EXPECT_THROW(names_->Resolve("q:\\NEW.TXT", "open", NameUse::kCreate), FileError);
  // TryResolve and ChangeDirectory report the same failure through their result, where the calls
  // above throw.
  EXPECT_FALSE(names_->TryResolve("\\PEXOR.TXT"));
  EXPECT_FALSE(names_->ChangeDirectory("Q:\\BBS"));
}

TEST_F(DosNamesTest, TheReportDirectoryInfersItsDriveAndTheCurrentDrive) {
  tree_.Write("dosc/BBS/Node1/syspaths.cfg", "x");
  tree_.Write("dosc/DATA/networks.lst", "x");
  StartIn("dosc/BBS/Node1");
  EXPECT_NE(Refusal("C:\\DATA\\NETWORKS.LST"), "");  // nothing is inferred before start-up
  // The trailing blanks and the closing backslash are ignored. The parts "bbs" and "NODE1" match
  // the end of the start directory without regard to case, and what remains in front of them,
  // dosc, becomes the root of C: and of the current drive.
  names_->InferFromReportDir("C:\\bbs\\NODE1\\                        ");
  EXPECT_EQ(Path("C:\\DATA\\NETWORKS.LST"), Root() + "/dosc/DATA/networks.lst");
  EXPECT_EQ(Path("\\data\\networks.lst"), Root() + "/dosc/DATA/networks.lst");
  EXPECT_EQ(Path("C:\\BBS\\NODE1\\SYSPATHS.CFG"), Root() + "/dosc/BBS/Node1/syspaths.cfg");
  EXPECT_NE(Refusal("D:\\DATA"), "");

  // A new call replaces the earlier inference even when it finds nothing: OTHER does not match
  // BBS, so C: and the current drive are unknown again.
  names_->InferFromReportDir("C:\\OTHER\\NODE1");  // does not name the start directory
  EXPECT_NE(Refusal("C:\\DATA"), "");
  EXPECT_NE(Refusal("\\DATA"), "");

  // There are no parts to strip here, so C: is the start directory itself.
  names_->InferFromReportDir("C:\\");  // the start directory is the drive's root
  EXPECT_EQ(Path("C:\\SYSPATHS.CFG"), Root() + "/dosc/BBS/Node1/syspaths.cfg");
}

TEST_F(DosNamesTest, AMappedDriveIsNotInferredAndCanBeTheCurrentDrive) {
  tree_.Dir("dosc/BBS");
  tree_.Dir("elsewhere/BBS");
  tree_.Dir("outside");
  StartIn("dosc/BBS", {{"PEXOR_DRIVE_C", (tree_ / "elsewhere").string()},
                       {"PEXOR_DRIVE_E", (tree_ / "dosc").string()},
                       {"PEXOR_DRIVE_O", (tree_ / "outside").string()}});
  // The report directory would fit dosc as the root of C:, but C: already has a mapping, and that
  // one stands.
  names_->InferFromReportDir("C:\\BBS");
  EXPECT_EQ(Path("C:\\BBS"), Root() + "/elsewhere/BBS");
  // C's root does not hold the start directory; E's does, O's does not.
  EXPECT_EQ(Path("\\BBS"), Root() + "/dosc/BBS");
}

TEST_F(DosNamesTest, AReportDirectoryWithoutADriveGivesTheCurrentDrive) {
  tree_.Dir("dosc/BBS");
  tree_.Dir("dosc/WORK");
  StartIn("dosc/BBS");
  // Stripping BBS leaves dosc as the root of the current drive. No letter was given, so C: stays
  // unknown even though names that start with a backslash now resolve.
  names_->InferFromReportDir("\\BBS");
  EXPECT_EQ(Path("\\WORK\\PEXOR.SOR", NameUse::kCreate), Root() + "/dosc/WORK/PEXOR.SOR");
  EXPECT_NE(Refusal("C:\\WORK"), "");
}

TEST_F(DosNamesTest, AStartDirectoryReachedThroughASymlinkIsNamedAsTheShellNamesIt) {
  tree_.Dir("real/BBS");
  tree_.Dir("other");
  fs::create_directory_symlink(tree_ / "real", tree_ / "link");
  const std::string logical = Root() + "/link/BBS";

  // $PWD is believed because it leads to the directory the process is really in. It keeps the
  // "link" part, which the physical path real/BBS has lost.
  StartIn("link/BBS", {{"PWD", logical}});
  EXPECT_EQ(names_->StartDirectory(), logical);
  names_->InferFromReportDir("C:\\LINK\\BBS");
  EXPECT_EQ(Path("C:\\LINK\\BBS"), logical);

  // A $PWD that names another directory is not believed: the physical path counts.
  StartIn("link/BBS", {{"PWD", Root() + "/other"}});
  EXPECT_EQ(names_->StartDirectory(), Root() + "/real/BBS");
  // The start directory is now real/BBS, so a report directory by way of LINK does not match and
  // nothing is inferred. The same call with REAL does match.
  names_->InferFromReportDir("C:\\LINK\\BBS");
  EXPECT_NE(Refusal("C:\\BBS"), "");
  names_->InferFromReportDir("C:\\REAL\\BBS");
  EXPECT_EQ(Path("C:\\REAL\\BBS"), Root() + "/real/BBS");
}

TEST_F(DosNamesTest, NativeAndRelativeNames) {
  tree_.Write("start/Work/PEXOR.SOR", "x");
  tree_.Dir("elsewhere");
  tree_.Write("elsewhere/f.txt", "x");
  StartIn("start");
  // A native name may mix both slashes, and its parts are matched without regard to case as well.
  EXPECT_EQ(Path(Root() + "/start/Work\\pexor.sor"), Root() + "/start/Work/PEXOR.SOR");
  // A relative name gives a relative path, not one with the start directory in front.
  EXPECT_EQ(Path("work\\pexor.sor"), "Work/PEXOR.SOR");
  EXPECT_EQ(Path("F.TXT", NameUse::kCreate), "F.TXT");  // the start directory's listing is kept
  // An empty name stands for the current directory.
  EXPECT_EQ(Path(""), ".");
  EXPECT_EQ(Path("..\\ELSEWHERE\\F.TXT"), "../elsewhere/f.txt");

  ASSERT_TRUE(names_->ChangeDirectory(Root() + "/elsewhere"));
  // The same question gave "F.TXT" before the change. An answer from the start directory's kept
  // listing would miss f.txt here.
  EXPECT_EQ(Path("F.TXT"), "f.txt");  // relative names follow the current directory
}

TEST_F(DosNamesTest, ANulByteEndsAName) {
  tree_.Write("dosc/MSG/AREA", "x");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  // The length is given because the text would otherwise end at its first NUL. AREA is filled up
  // with NULs to eight bytes and ".DAT" follows: 7 + 8 + 4 = 19.
  const std::string cut("C:\\MSG\\AREA\0\0\0\0.DAT", 19);
  EXPECT_EQ(Path(cut), Root() + "/dosc/MSG/AREA");
  // With nothing but NULs after the separator, the name is cut down to the directory itself.
  EXPECT_EQ(Path(std::string("C:\\MSG\\\0\0\0\0\0\0\0\0.DAT", 19)), Root() + "/dosc/MSG");
  try {
    names_->Resolve(std::string("Q:\\X\0garbage", 12), "open");
    FAIL();
  } catch (const FileError& error) {
    // The error carries the name up to the NUL, so the bytes behind it do not reach a message.
    EXPECT_EQ(error.name(), "Q:\\X");
  }
}

TEST_F(DosNamesTest, DotNamesAreHiddenFromEveryOtherSpellingAndFromSearches) {
  tree_.Write("dosc/.hidden", "x");
  tree_.Write("dosc/.DAT", "y");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  // ".HIDDEN" does not match the existing ".hidden", so it counts as a new name and keeps its own
  // spelling. Only the exact spelling below reaches the file.
  EXPECT_EQ(Path("C:\\.HIDDEN", NameUse::kCreate), Root() + "/dosc/.HIDDEN");
  EXPECT_EQ(Path("C:\\.hidden"), Root() + "/dosc/.hidden");
  // The existence test never finds one, even spelt exactly (a blank area name gives
  // ".NET" and ".DAT").
  EXPECT_FALSE(names_->FindFirstFile("C:\\.DAT", "look up"));
  EXPECT_FALSE(names_->FindFirstFile("C:\\.dat", "look up"));
  // The check applies to the leaf left once "sub\.." has been worked out.
  EXPECT_FALSE(names_->FindFirstFile("C:\\sub\\..\\.DAT", "look up"));
  // dosc holds only the two dot names, so "*" has nothing to find. A pattern that itself starts
  // with a dot does not bring them out either.
  EXPECT_FALSE(names_->FindFirstFile("C:\\*", "look up"));
  EXPECT_FALSE(names_->FindFirstFile("C:\\.*", "look up"));
}

TEST_F(DosNamesTest, SearchFindsTheFirstOrdinaryFileWithoutRegardToCase) {
  // A.DAT would come first in byte order, so the search for *.DAT below would return it if
  // directories counted.
  tree_.Dir("dosc/MSG/A.DAT");  // a directory never matches
  tree_.Write("dosc/MSG/c.dat", "cc");
  tree_.Write("dosc/MSG/B.dat", "");
  tree_.Write("dosc/MSG/D.NET", "d");
  StartIn("start", {{"PEXOR_DRIVE_C", (tree_ / "dosc").string()}});
  std::optional<FoundFile> found = names_->FindFirstFile("C:\\msg\\*.DAT", "look up");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->where.leaf, "B.dat");
  // An empty file is still a find. Whether there is one shows in the optional, not in the length.
  EXPECT_EQ(found->length, 0);
  found = names_->FindFirstFile("c:\\MSG\\?.net", "look up");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->where.leaf, "D.NET");
  // Asking for the directory by its exact name, without a wildcard, does not find it either.
  EXPECT_FALSE(names_->FindFirstFile("C:\\MSG\\A.DAT", "look up"));
  EXPECT_FALSE(names_->FindFirstFile("C:\\MSG\\*.TXT", "look up"));
  tree_.Write("dosc/MSG/late.txt", "x");  // a search miss reads the directory again
  EXPECT_TRUE(names_->FindFirstFile("C:\\MSG\\*.TXT", "look up"));
  // c.dat is a plain file used as a directory. That is a miss, not an error.
  EXPECT_FALSE(names_->FindFirstFile("C:\\MSG\\c.dat\\*", "look up"));
}

}  // namespace
}  // namespace pexor
