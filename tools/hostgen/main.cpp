// pexor-hostgen: writes a sample host tree for the demo, the tests and the benchmark.
#include <cstdio>
#include <string>
#include <vector>

#include "file_output.hpp"
#include "host_writer.hpp"
#include "hostgen_options.hpp"

namespace {

// These values are promised in the help text, so scripts may rely on them.
constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
  using namespace pexor::hostgen;
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    const HostgenOptions options = ParseHostgenOptions(args);
    // Has to come before WriteHost, since with --help the output directory may be unset.
    if (options.help) {
      std::fputs(std::string(HostgenHelp()).c_str(), stdout);
      return 0;
    }
    const HostSummary summary = WriteHost(options);
    std::printf("main directory %s: %d areas, %lld messages, %llu bytes of message bases\n",
                summary.main_dir.c_str(), summary.areas, static_cast<long long>(summary.messages),
                static_cast<unsigned long long>(summary.base_bytes));
    // The help text promises this as the last line printed, so further output belongs above it.
    std::printf("PEXOR_DRIVE_C=%s\n", summary.drive.c_str());
    // Output may sit in the buffer until now, so a full disk or closed pipe can first show here.
    if (std::fflush(stdout) != 0)
      return kExitWriteFailed;
    return 0;
  } catch (const UsageError& error) {
    // Comes from parsing or from WriteHost, for example when DIR/BBS already exists.
    std::fprintf(stderr, "pexor-hostgen: %s\n", error.what());
    return kExitUsage;
  } catch (const WriteError& error) {
    std::fprintf(stderr, "pexor-hostgen: %s\n", error.what());
    return kExitWriteFailed;
  }
}
