// The generator's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"

namespace pexor::hostgen {

enum class SlotStyle { kDos, kBare, kNative };

// The initial values are what an option leaves in place when it is not given; the help text
// repeats them.
struct HostgenOptions {
  std::filesystem::path out;
  // Noon, as Date also sets for --today.
  LocalDateTime today{2024, 6, 15, 12, 0, 0};
  int areas = 24;
  std::int64_t min_messages = 10;
  std::int64_t max_messages = 200;
  // Empty when --total-size was not given; a given 0 is a value of its own.
  std::optional<std::uint64_t> total_size;
  int max_age = 120;
  double future_share = 0.02;
  double old_share = 0.02;
  int networks = 2;
  std::uint64_t seed = 1;
  SlotStyle slots = SlotStyle::kDos;
  bool mixed_case = false;
  std::map<int, std::vector<int>> exact_ages;  // area number -> ages in record order
  // Has to be set before WritePendingReport is called, which dereferences it unchecked.
  std::optional<LocalDateTime> pending_report;
  std::optional<std::uint64_t> spool_bytes;
  int users = 5;
  std::string sysop = "Morgan Vale";
  bool help = false;
};

// Main reports it with exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws UsageError naming the option and what it expects.
HostgenOptions ParseHostgenOptions(const std::vector<std::string>& args);

// The view refers to a string literal and stays valid for the whole run.
std::string_view HostgenHelp();

}  // namespace pexor::hostgen
