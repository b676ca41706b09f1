// A cross-built binary (Windows under wine, 64-bit ARM under qemu-user) run on the same
// hosts as the native one leaves the same files and says the same. The cross presets'
// tests set PEXOR_CROSS_BINARY, PEXOR_CROSS_RUNNER and PEXOR_CROSS_SYSTEM; the native
// suite skips these cases. Emulated runs cannot have their clock frozen, so both run on
// the real one and the time of day is masked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

struct CrossBuild {
  std::string binary;
  std::vector<std::string> runner;
  bool windows = false;
};

std::optional<CrossBuild> CrossBuildUnderTest() {
  const char* binary = std::getenv("PEXOR_CROSS_BINARY");
  const char* runner = std::getenv("PEXOR_CROSS_RUNNER");
  const char* system = std::getenv("PEXOR_CROSS_SYSTEM");
  if (binary == nullptr || runner == nullptr || system == nullptr)
    return std::nullopt;
  CrossBuild build;
  build.binary = binary;
  std::istringstream words(runner);
  for (std::string word; words >> word;)
    build.runner.push_back(word);
  build.windows = std::string(system) == "windows";
  return build;
}

// wine shows the host's "/" as drive Z:.
std::string WindowsPath(const fs::path& path) {
  std::string text = "Z:" + path.string();
  for (char& c : text)
    c = c == '/' ? '\\' : c;
  return text;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

std::string WithoutTimeOfDay(const std::string& text) {
  static const std::regex time_of_day("[0-9][0-9]:[0-9][0-9]:[0-9][0-9] [ap]m");
  return std::regex_replace(text, time_of_day, "hh:mm:ss xm");
}

// Every entry below the drive with its bytes (none for a directory), the time of day
// masked.
std::map<std::string, std::string> TreeOf(const Host& host) {
  std::map<std::string, std::string> tree;
  for (const std::string& entry : ListTree(host.drive())) {
    if (entry.back() == '/') {
      tree[entry] = "";
      continue;
    }
    // Hosts with native slots name their own place, which differs between the two.
    std::string bytes = WithoutTimeOfDay(ReadBytes(host.drive() / entry));
    const std::string place = host.drive().string();
    for (std::size_t at; (at = bytes.find(place)) != std::string::npos;)
      bytes.replace(at, place.size(), "<drive>");
    tree[entry] = bytes;
  }
  return tree;
}

std::vector<std::string> NamesOf(const std::map<std::string, std::string>& tree) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : tree)
    names.push_back(name);
  return names;
}

struct Outcome {
  RunResult run;
  std::map<std::string, std::string> tree;
};

using Change = std::function<void(Host&)>;

Outcome RunOn(const CrossBuild* cross, const std::vector<std::string>& hostgen_args,
              const Change& change, const std::vector<std::string>& args) {
  Host host(hostgen_args);
  if (change)
    change(host);
  RunOptions options;
  options.clock.reset();
  options.timeout_seconds = 300;
  // Native slots name host paths: no drive is mapped (on Windows they lie on the drive
  // the run starts on).
  const bool native_slots =
      std::find(hostgen_args.begin(), hostgen_args.end(), "native") != hostgen_args.end();
  if (native_slots)
    options.unset = {"PEXOR_DRIVE_C"};
  RunResult run;
  if (cross == nullptr) {
    run = host.Run(args, options);
  } else {
    std::vector<std::string> argv = cross->runner;
    argv.push_back(cross->binary);
    argv.insert(argv.end(), args.begin(), args.end());
    if (cross->windows) {
      if (!native_slots)
        options.env = {{"PEXOR_DRIVE_C", WindowsPath(host.drive())}};
      if (const char* prefix = std::getenv("PEXOR_WINEPREFIX"))
        options.env.emplace_back("PEXOR_WINEPREFIX", prefix);
    }
    run = host.RunProgram(argv, options);
  }
  run.out = WithoutTimeOfDay(run.out);
  run.err = WithoutTimeOfDay(run.err);
  return {run, TreeOf(host)};
}

class CrossBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cross_ = CrossBuildUnderTest();
    if (!cross_)
      GTEST_SKIP() << "no cross-built binary given";
  }

  // Both builds on equal hosts; a run that straddles midnight is made again.
  void ExpectSameAsNative(const std::vector<std::string>& hostgen_args, const Change& change,
                          const std::vector<std::string>& args, int status) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::string day = Today();
      std::vector<std::string> generated = {"--today", day};
      generated.insert(generated.end(), hostgen_args.begin(), hostgen_args.end());
      const Outcome native = RunOn(nullptr, generated, change, args);
      const Outcome cross = RunOn(&*cross_, generated, change, args);
      if (Today() != day)
        continue;
      EXPECT_TRUE(cross.run.exited);
      EXPECT_EQ(native.run.exit_status, status) << native.run.err;
      EXPECT_EQ(cross.run.exit_status, status) << cross.run.err;
      EXPECT_EQ(cross.run.out, native.run.out);
      EXPECT_EQ(cross.run.err, native.run.err);
      ASSERT_EQ(NamesOf(cross.tree), NamesOf(native.tree));
      for (const auto& [name, bytes] : native.tree) {
        // Message bases are binary: the name says enough.
        EXPECT_TRUE(cross.tree.at(name) == bytes) << name << " differs";
      }
      if (const auto report = native.tree.find("BBS/pexor.txt"); report != native.tree.end()) {
        EXPECT_EQ(cross.tree.at(report->first), report->second);  // shown whole if not
      }
      return;
    }
  }

  std::optional<CrossBuild> cross_;
};

TEST_F(CrossBuildTest, ReportsAndFatalPathsEqualTheNativeBuilds) {
  const Change none;
  const Change no_area_list = [](Host& host) { fs::remove(host.main_dir() / "database.cfg"); };
  const struct {
    const char* what;
    std::vector<std::string> hostgen;
    Change change;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"report by flow",
       {"--areas", "12", "--networks", "2"},
       none,
       {"1", "NETWORKID=1", "/FLOW"},
       0},
      {"echo tags, mixed case",
       {"--areas", "6", "--mixed-case"},
       none,
       {"2", "NETWORKID=2", "/ECHOTAG"},
       0},
      {"host paths in the configuration",
       {"--areas", "3", "--slots", "native"},
       none,
       {"1", "NETWORKID=2"},
       0},
      {"with a CSV output", {"--areas", "5"}, none, {"1", "NETWORKID=1", "--csv", "flow.csv"}, 0},
      {"no network", {"--areas", "2"}, none, {"1"}, 1},
      {"no area list", {"--areas", "2"}, no_area_list, {"3", "NETWORKID=1"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameAsNative(c.hostgen, c.change, c.args, c.status);
  }
}

TEST_F(CrossBuildTest, WindowsRefusesAReservedDeviceNameForAMessageBase) {
  if (!cross_->windows)
    GTEST_SKIP() << "reserved device names are a Windows matter";
  // The first area's base CHAT1 becomes NUL: on Windows a device, never a file.
  const Change to_nul = [](Host& host) {
    std::string areas = ReadBytes(host.main_dir() / "database.cfg");
    const std::size_t at = areas.find("CHAT1   ");
    ASSERT_NE(at, std::string::npos);
    areas.replace(at, 8, "NUL     ");
    WriteBytes(host.main_dir() / "database.cfg", areas);
  };
  const Outcome cross =
      RunOn(&*cross_, {"--today", Today(), "--areas", "2"}, to_nul, {"1", "NETWORKID=1"});
  EXPECT_EQ(cross.run.exit_status, 2);
  EXPECT_NE(cross.run.err.find("NUL.DAT: it is a reserved device name ***"), std::string::npos)
      << cross.run.err;
}

}  // namespace
}  // namespace pexor::testing
