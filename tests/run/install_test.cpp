// What an install delivers: the binary and the man page in the usual places, and a man
// page that renders without warnings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/child_process.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

// Installs the build into a temporary prefix and runs the programs from there, renders the man
// pages, and builds a Debian package to compare its contents and dependencies. Commands go through
// Capture, which hands back the exit state and both output texts for the checks. A test whose
// outside tools OnPath cannot find is skipped, not failed.
constexpr const char* kPath = "PATH=/usr/local/bin:/usr/bin:/bin";
// Each installed with its man page.
constexpr const char* kPrograms[] = {
    "pexor",
#ifdef PEXOR_WITH_HISTORY
    "pexor-history",
#endif
};

// The child writes to two files in capture_dir, which is also its working directory, and they are
// read back once RunChild returns. Calls with the same directory use the same two file names, so
// earlier output survives in the returned result and not on disk. Beyond the exit state and the
// texts, the result keeps its initial values.
RunResult Capture(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  const fs::path& capture_dir) {
  ChildRequest request;
  request.argv = argv;
  request.environment = env;
  request.working_directory = capture_dir.string();
  request.stdout_path = (capture_dir / "stdout").string();
  request.stderr_path = (capture_dir / "stderr").string();
  const ChildOutcome outcome = RunChild(request);
  RunResult result;
  result.exited = outcome.exited;
  result.exit_status = outcome.exit_status;
  result.out = ReadBytes(request.stdout_path);
  result.err = ReadBytes(request.stderr_path);
  return result;
}

// Looks in the directories that kPath gives the child, not in the test's own PATH, so a tool found
// here is one the child can find. The two lists must stay in step.
bool OnPath(const std::string& program) {
  for (const char* dir : {"/usr/local/bin", "/usr/bin", "/bin"}) {
    if (fs::exists(fs::path(dir) / program))
      return true;
  }
  return false;
}

TEST(Install, BinaryAndManPageUnderThePrefix) {
  TempTree tree;
  const fs::path prefix = tree.path() / "prefix";
  const RunResult install =
      Capture({PEXOR_CMAKE, "--install", PEXOR_BUILD_DIR, "--prefix", prefix.string()}, {kPath},
              tree.path());
  ASSERT_EQ(install.exit_status, 0) << install.out << install.err;

  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    const fs::path binary = prefix / "bin" / program;
    ASSERT_TRUE(fs::is_regular_file(binary));
    // The bit for other users is what lets an account that does not own the file run it.
    EXPECT_NE(fs::status(binary).permissions() & fs::perms::others_exec, fs::perms::none);
    const fs::path page = prefix / "share" / "man" / "man1" / (program + ".1");
    ASSERT_TRUE(fs::is_regular_file(page));
    EXPECT_EQ(ReadBytes(page), ReadBytes(fs::path(PEXOR_SOURCE_DIR) / "docs" / (program + ".1")));

    // The installed copy starts (127 would mean it cannot be executed).
    const RunResult started = Capture({binary.string(), "--version"}, {kPath}, tree.path());
    EXPECT_TRUE(started.exited);
    EXPECT_EQ(started.exit_status, 0) << started.err;
  }

  // The installed pexor runs: without a network number it names the missing key.
  const RunResult run = Capture({(prefix / "bin" / "pexor").string(), "1"}, {kPath}, tree.path());
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err, "    *** Fatal Error - NETWORKID= statement missing ***\n");
  // The child's working directory was the tree, so a log made under a relative name would lie
  // here.
  EXPECT_FALSE(fs::exists(tree.path() / "PEXOR1.LOG"));
}

TEST(Install, ManPageRendersWithoutWarnings) {
  if (!OnPath("man"))
    GTEST_SKIP() << "man is not installed";
  TempTree tree;
  for (const std::string program : kPrograms) {
    const fs::path page = fs::path(PEXOR_SOURCE_DIR) / "docs" / (program + ".1");
    for (const char* width : {"MANWIDTH=80", "MANWIDTH=60"}) {
      // -l takes the page as a file instead of searching the manual, and the warnings arrive on
      // stderr, which must stay empty. Two widths are tried because a line that fits in 80 columns
      // may not fit in 60.
      const RunResult man = Capture({"man", "--warnings", "-l", page.string()},
                                    {kPath, width, "LC_ALL=C.UTF-8"}, tree.path());
      EXPECT_EQ(man.exit_status, 0) << program << " " << width;
      EXPECT_EQ(man.err, "") << program << " " << width;
      EXPECT_NE(man.out.find(program), std::string::npos) << width;
    }
  }
}

// The names in a package's data part, as dpkg-deb lists them ("./usr/bin/pexor").
std::vector<std::string> PackagedNames(const std::string& listing) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // Takes complete lines; text after the last newline is ignored.
  for (std::size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = listing.substr(start, end - start);
    // The name follows the mode, owner, size and time, so the search is for a blank before "./". A
    // line ending in " ./usr/bin/pexor" yields "./usr/bin/pexor", the + 1 skipping the blank.
    const std::size_t name = line.find(" ./");
    if (name != std::string::npos)
      names.push_back(line.substr(name + 1));
  }
  return names;
}

TEST(Install, DebianPackageHoldsTheProgramItsDocumentsAndItsLibraries) {
  if (!OnPath("cpack") || !OnPath("dpkg-deb") || !OnPath("dpkg-shlibdeps"))
    GTEST_SKIP() << "cpack, dpkg-deb or dpkg-shlibdeps is not installed";
  TempTree tree;
  const std::string config = std::string(PEXOR_BUILD_DIR) + "/CPackConfig.cmake";
  const RunResult pack =
      Capture({"cpack", "--config", config, "-B", tree.path().string()}, {kPath}, tree.path());
  ASSERT_EQ(pack.exit_status, 0) << pack.out << pack.err;
  std::vector<fs::path> debs;
  // Looks at the top level only, so package files in subdirectories are not counted.
  for (const auto& entry : fs::directory_iterator(tree.path())) {
    if (entry.path().extension() == ".deb")
      debs.push_back(entry.path());
  }
  ASSERT_EQ(debs.size(), 1u);
  EXPECT_EQ(debs[0].filename().string().rfind("pexor_", 0), 0u) << debs[0];

  const RunResult contents = Capture({"dpkg-deb", "-c", debs[0].string()}, {kPath}, tree.path());
  ASSERT_EQ(contents.exit_status, 0) << contents.err;
  const std::vector<std::string> expected = {
      "./usr/",
      "./usr/bin/",
      "./usr/bin/pexor",
      "./usr/bin/pexor-history",
      "./usr/share/",
      "./usr/share/doc/",
      "./usr/share/doc/pexor/",
      "./usr/share/doc/pexor/README.md",
      "./usr/share/doc/pexor/copyright",
      "./usr/share/man/",
      "./usr/share/man/man1/",
      "./usr/share/man/man1/pexor-history.1",
      "./usr/share/man/man1/pexor.1",
  };
  // Compares the whole list in dpkg-deb's order, directories included, so an extra file fails as
  // surely as a lost one.
  EXPECT_EQ(PackagedNames(contents.out), expected) << contents.out;

  const RunResult fields =
      Capture({"dpkg-deb", "-f", debs[0].string(), "Package", "Depends"}, {kPath}, tree.path());
  ASSERT_EQ(fields.exit_status, 0) << fields.err;
  EXPECT_NE(fields.out.find("Package: pexor\n"), std::string::npos) << fields.out;
  // Worked out from the binary, not written by hand.
  for (const char* library : {"libc6 (>= ", "libstdc++6 (>= ", "libsqlite3-0 (>= "}) {
    // The open "(>= " asks for a lower version bound but leaves the version free, since that
    // depends on the system the build ran on.
    EXPECT_NE(fields.out.find(library), std::string::npos) << fields.out;
  }
}

}  // namespace
}  // namespace pexor::testing
