/*
 * Checks the helpers that other tests build on, by running small system programs such as date, sh,
 * id and test through them and reading back what those saw. Each test makes its own host or tree,
 * so they share no files and can run in any order. The run as another user is skipped without
 * root.
 */
#include "run/host_fixture.hpp"

#include <gtest/gtest.h>

#include "platform/child_process.hpp"

namespace pexor::testing {
namespace {

// Fails when faketime is missing or its library silently does not load.
TEST(HostFixture, FrozenClockReachesTheChild) {
  Host host({"--areas", "1"});
  const RunResult frozen = host.RunProgram({"date", "+%Y-%m-%d %H:%M:%S"});
  ASSERT_TRUE(frozen.exited) << frozen.err;
  EXPECT_EQ(frozen.out, std::string(kDefaultClock) + "\n");

  RunOptions other;
  other.clock = "1994-08-30 14:05:09";
  EXPECT_EQ(host.RunProgram({"date", "+%Y-%m-%d %H:%M:%S"}, other).out, "1994-08-30 14:05:09\n");
}

TEST(HostFixture, ChosenEnvironmentWorkingDirectoryAndStdin) {
  Host host({"--areas", "1"});
  RunOptions options;
  options.env = {{"TZ", "UTC0"}, {"PEXOR_DRIVE_D", "/nowhere"}};
  // cat ends at once only because standard input is empty; otherwise it would hold the run until
  // the timeout.
  const RunResult run = host.RunProgram({"sh", "-c", "pwd; env | sort; cat"}, options);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), host.main_dir().string());
  for (const std::string& expected :
       {"PEXOR_DRIVE_C=" + host.drive().string(), std::string("PEXOR_DRIVE_D=/nowhere"),
        std::string("FAKETIME_DONT_FAKE_MONOTONIC=1"), std::string("TZ=UTC0")}) {
    // The newlines on both sides force a match of the whole line. The pwd line printed first
    // supplies the one before the first variable.
    EXPECT_NE(run.out.find("\n" + expected + "\n"), std::string::npos) << expected;
  }
  EXPECT_EQ(run.out.find("HOME="), std::string::npos);  // nothing inherited

  RunOptions without;
  without.unset = {"PEXOR_DRIVE_C"};
  without.cwd = host.data_dir();
  const RunResult bare = host.RunProgram({"sh", "-c", "pwd; env"}, without);
  EXPECT_EQ(bare.out.find("PEXOR_DRIVE_C"), std::string::npos);
  EXPECT_EQ(bare.out.substr(0, bare.out.find('\n')), host.data_dir().string());
}

TEST(HostFixture, BinaryRunsOnAGeneratedHost) {
  Host host({"--areas", "3", "--networks", "2"});
  const RunResult run = host.Run({"1", "NETWORKID=1"});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exit_status, 0) << run.err;
}

TEST(HostFixture, UnprivilegedRunsReachTheTreeAndTheBinaryCopy) {
  if (!RunningAsRoot())
    GTEST_SKIP() << "switching users needs root";
  Host host({"--areas", "1"});
  RunOptions nobody;
  nobody.as_nobody = true;
  EXPECT_EQ(host.RunProgram({"id", "-u"}, nobody).out, "65534\n");
  const std::string binary = host.CopyBinary().string();
  const std::string syspaths = (host.main_dir() / "syspaths.cfg").string();
  // test answers through its exit status: 0 for yes, 1 for no.
  EXPECT_EQ(host.RunProgram({"test", "-x", binary}, nobody).exit_status, 0);
  EXPECT_EQ(host.RunProgram({"test", "-r", syspaths}, nobody).exit_status, 0);
  // Still refused what root owns: the point of running as that user.
  EXPECT_EQ(host.RunProgram({"test", "-w", syspaths}, nobody).exit_status, 1);
}

TEST(HostFixture, HungChildIsStopped) {
  Host host({"--areas", "0"});
  RunOptions options;
  // Without a clock there is no faketime in front, so sleep itself is the child that gets stopped
  // after one second.
  options.clock.reset();
  options.timeout_seconds = 1;
  const RunResult run = host.RunProgram({"sleep", "30"}, options);
  EXPECT_TRUE(run.timed_out);
  EXPECT_FALSE(run.exited);
}

TEST(HostFixture, TreeGoesAwayEvenWithPermissionsTakenAway) {
  fs::path kept;
  {
    const TempTree tree;
    kept = tree.path();
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms(0755));
    fs::create_directories(kept / "a" / "b");
    WriteBytes(kept / "a" / "b" / "file", "x");
    // Mode 0500 keeps an ordinary user from deleting b, so the destructor has to give the write
    // permission back first. Root is not held back by it.
    fs::permissions(kept / "a", fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(fs::exists(kept));
}

}  // namespace
}  // namespace pexor::testing
