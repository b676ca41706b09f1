// Run records for history tests: a run on a day with a few areas and their daily posts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "history/history_reader.hpp"
#include "history/history_records.hpp"

namespace pexor::testing {

struct AreaPosts {
  std::string file;
  std::string title;
  std::map<std::size_t, std::int64_t> by_age;  // age in days -> dated posts
};

inline HistoryRecord MakeRecord(const std::string& day, const std::vector<AreaPosts>& areas,
                                const std::string& host = "/srv/kest/BBS",
                                std::int64_t network = 2) {
  HistoryRecord record;
  record.run = {day + "T12:00:00+00:00",
                day,
                "1",
                network,
                "Net" + std::to_string(network),
                false,
                "title",
                host,
                "7.00.01"};
  for (const AreaPosts& posts : areas) {
    HistoryArea area;
    area.file = posts.file;
    area.title = posts.title;
    for (const auto& [age, count] : posts.by_age) {
      area.daily_posts[age] = count;
      area.posts += count;
      area.posts_30d += count;
      if (age < 7)
        area.posts_7d += count;
    }
    record.areas.push_back(area);
  }
  return record;
}

// The daily counts a database holds, "AREA DAY POSTS" by area and day.
inline std::vector<std::string> DailyRows(const std::string& db) {
  HistoryReader reader(db);
  std::vector<std::string> rows;
  for (const DailyCount& count : reader.Counts({}))
    rows.push_back(count.area + " " + count.day + " " + std::to_string(count.posts));
  return rows;
}

}  // namespace pexor::testing
