// One host's areas as weekly series over a window of weeks ending on the host's
// latest day, with their trends: what the terminal view and the page show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/history_reader.hpp"
#include "history/trend.hpp"

namespace pexor {

inline constexpr int kDefaultWeeks = 12;
inline constexpr int kMostWeeks = 520;

struct AreaSeries {
  std::string file;                 // as the latest run spelled it
  std::string title;                // empty for the sum of all areas
  std::vector<std::int64_t> weeks;  // oldest first
  std::int64_t total = 0;
  double slope = 0;
  Trend trend = Trend::kDormant;
};

struct WeeklySummary {
  std::string host;
  std::optional<std::int64_t> network;
  std::string network_name;
  std::int64_t first_day = 0;  // of the window (day counts since 1970-01-01)
  std::int64_t last_day = 0;
  std::vector<std::int64_t> week_starts;  // the first counted day of each week
  std::vector<AreaSeries> areas;          // busiest first, then by file name
  AreaSeries all;
};

// The window: `weeks` whole weeks back from the last day, as far as the history (the
// 30 days before the host's first run) and `since` reach; without `weeks` and with
// `since`, all the whole weeks back to it. Days before either are not counted.
// nullopt when the database holds no run of the host (or of any host).
std::optional<WeeklySummary> SummarizeWeeks(HistoryReader& reader, const HistoryFilter& filter,
                                            std::optional<int> weeks);

// Busiest first; ties by file name.
void OrderBusiestFirst(std::vector<AreaSeries>& areas);

}  // namespace pexor
