// Read-ahead of the coming areas' message bases: while one base is scanned, the
// system is asked to read the next ones in the background, so a cold page cache costs
// the time the disk needs rather than the sum of one wait per area. Nothing a run
// shows or leaves behind depends on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/run.hpp"

namespace pexor {

inline constexpr std::string_view kReadAheadVariable = "PEXOR_READ_AHEAD";
inline constexpr std::int64_t kDefaultReadAhead = 32;
inline constexpr std::int64_t kMostReadAhead = 1024;

// The window from the variable's value: bases ahead, 0 for none. Anything but a whole
// number leaves the default; more than kMostReadAhead counts as that many.
std::int64_t ReadAheadWindow(const std::optional<std::string>& value);

class BaseReadAhead {
 public:
  BaseReadAhead() = default;
  BaseReadAhead(std::int64_t window, std::int64_t area_count);

  bool Enabled() const { return window_ > 0; }

  // Before area n is reported: the bases of areas n to n + window not hinted yet,
  // as long as the page cache has lately been found cold.
  void Before(Run& run, std::int64_t record_number);
  // A read of the scan found its bytes not yet in the page cache.
  void NoteWait() { active_ = true; }

 private:
  void Hint(Run& run, std::int64_t record_number);
  std::optional<std::string_view> Record(Run& run, std::int64_t record_number);

  std::int64_t window_ = 0;
  std::int64_t area_count_ = 0;
  // Hinting stops after a whole window of bases found cached, and starts again when a
  // read has to wait: a warm run then costs nothing beyond its first window.
  bool active_ = true;
  std::int64_t cached_in_a_row_ = 0;
  std::int64_t next_ = 1;  // the first area not looked at yet
  // Area records looked ahead, read apart from the report's own reads of the list.
  std::vector<char> records_;
  std::int64_t records_first_ = 0;
  std::int64_t records_held_ = 0;
};

}  // namespace pexor
