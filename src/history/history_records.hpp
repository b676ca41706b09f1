// What one run hands to the history: the run itself and each reported area.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pexor {

inline constexpr std::size_t kHistoryDays = 30;

struct HistoryRun {
  std::string started;  // local ISO 8601 time with offset
  std::string day;      // local date, YYYY-MM-DD: age 0 of the daily counts
  std::string node;
  std::int64_t network_id = 0;
  std::string network_name;
  bool echo_tags = false;
  std::string order;  // title, minimum_age, average_age or flow
  std::string host;   // the host's main directory, absolute
  std::string version;
};

// Texts are UTF-8.
struct HistoryArea {
  std::string file;
  std::string title;
  std::int64_t posts = 0;
  std::int64_t max_age = 0;
  std::int64_t min_age = 0;
  double average_age = 0;
  double flow = 0;
  std::array<std::int64_t, kHistoryDays> daily_posts{};  // index k: posts of age k days
  std::int64_t posts_7d = 0;
  std::int64_t posts_30d = 0;
  std::optional<std::string> newest;
  std::optional<std::string> oldest;
  std::int64_t undated = 0;
  bool dormant = false;
};

struct HistoryRecord {
  HistoryRun run;
  std::vector<HistoryArea> areas;
};

}  // namespace pexor
