// Replays every fuzz target's corpus through the target's body, as the fuzzer calls
// it, so a regression on a kept input fails here with nothing random.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "targets/fuzz_targets.hpp"

namespace pexor::fuzz {

// Shown by name in test output.
void PrintTo(const FuzzTarget& target, std::ostream* out) {
  *out << target.name;
}

namespace {

namespace fs = std::filesystem;

fs::path CorpusDir(std::string_view name) {
  return fs::path(PEXOR_SOURCE_DIR) / "fuzz" / "corpus" / std::string(name);
}

std::vector<fs::path> CorpusFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file())
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CorpusReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(CorpusReplay, EveryKeptInputPasses) {
  const FuzzTarget& target = GetParam();
  const fs::path dir = CorpusDir(target.name);
  ASSERT_TRUE(fs::is_directory(dir)) << "no corpus for " << target.name;
  const std::vector<fs::path> files = CorpusFiles(dir);
  EXPECT_FALSE(files.empty()) << "empty corpus for " << target.name;
  for (const fs::path& file : files) {
    const std::string input = Contents(file);
    try {
      target.body(input);
    } catch (const std::exception& error) {
      ADD_FAILURE() << target.name << " on " << file.filename().string() << ": " << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FuzzTargets, CorpusReplay, ::testing::ValuesIn(kFuzzTargets),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                           return std::string(info.param.name);
                         });

// Every corpus directory belongs to a target, so the fuzz build makes no stray fuzzer.
TEST(CorpusDirectories, EveryCorpusHasItsTarget) {
  for (const auto& entry : fs::directory_iterator(fs::path(PEXOR_SOURCE_DIR) / "fuzz" / "corpus")) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(FuzzTargetNamed(name), nullptr) << "corpus without a target: " << name;
  }
}

}  // namespace
}  // namespace pexor::fuzz
