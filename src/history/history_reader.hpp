// Read-only questions to a history database, for the viewer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "history/sqlite_database.hpp"

namespace pexor {

// What the viewer's options pick; an absent field picks everything.
struct HistoryFilter {
  std::optional<std::string> host;
  std::optional<std::int64_t> network;
  std::optional<std::string> area;   // in capitals
  std::optional<std::string> since;  // ISO date
};

// An area of a host as its latest run (under the filter's network) reported it.
struct HistoryAreaName {
  std::string host;
  std::string area;  // the key: file name in capitals
  std::string file;
  std::string title;
};

struct DailyCount {
  std::string host;
  std::string area;
  std::string day;
  std::int64_t posts = 0;
};

class HistoryReader {
 public:
  // Opens read-only and checks the schema; throws HistoryError naming the file.
  explicit HistoryReader(const std::string& file);

  const std::string& file() const { return db_.file(); }
  // The host of the latest run (for the network, when given).
  std::optional<std::string> LatestHost(std::optional<std::int64_t> network);
  // The latest day of any run of the host (for the network, when given).
  std::optional<std::string> LastDay(const std::string& host, std::optional<std::int64_t> network);
  // The earliest day of any run of the host.
  std::optional<std::string> FirstDay(const std::string& host);
  // The network's name as its latest run named it.
  std::string NetworkName(const std::string& host, std::int64_t network);
  // Every area the filter picks, by host and area.
  std::vector<HistoryAreaName> Areas(const HistoryFilter& filter);
  // Daily counts by host, area and day, from `since` (when given) to `until` (when
  // given), for the filter's host and area.
  std::vector<DailyCount> Counts(const HistoryFilter& filter,
                                 const std::optional<std::string>& until = std::nullopt);

 private:
  Database db_;
};

}  // namespace pexor
