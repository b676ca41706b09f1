#include "insight/json_output.hpp"

#include <nlohmann/json.hpp>

#include "console/cp437.hpp"

namespace pexor {

namespace {

// Reals held as float: the report's figures are single precision, and a float is
// written in the fewest digits that read back as the same float.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

Json DateOrNull(std::int64_t dated, std::int32_t day_number) {
  return dated > 0 ? Json(IsoDateOfDayNumber(day_number)) : Json(nullptr);
}

Json DailyPosts(const std::array<std::int64_t, kActivityDays>& daily) {
  Json list = Json::array();
  for (const std::int64_t posts : daily)
    list.push_back(posts);
  return list;
}

Json AreaJson(const AreaResult& area, std::int32_t dormant_days) {
  const AreaStatistics& s = area.statistics;
  const AreaActivity& a = area.activity;
  Json json = Json::object();
  json["file"] = Cp437ToUtf8(area.file);
  json["title"] = Cp437ToUtf8(area.title);
  json["posts"] = s.Posts;
  json["max_age"] = s.MaxAge;
  json["min_age"] = s.MinAge;
  json["average_age"] = s.AverageAge;
  json["flow"] = s.Flow;
  json["posts_7d"] = a.PostsWithin(7);
  json["posts_30d"] = a.PostsWithin(kActivityDays);
  json["daily_posts"] = DailyPosts(a.daily_posts);
  json["newest"] = DateOrNull(a.dated, a.newest_day);
  json["oldest"] = DateOrNull(a.dated, a.oldest_day);
  json["undated"] = a.undated;
  json["dormant"] = a.Dormant(dormant_days);
  return json;
}

}  // namespace

std::string JsonText(const RunSummary& summary) {
  Json json = Json::object();
  json["program"] = summary.program;
  json["version"] = summary.version;
  json["title"] = Cp437ToUtf8(summary.title);
  json["generated"] = IsoDateTime(summary.generated);
  json["node"] = summary.node;
  json["network"] = {
      {"id", summary.network_id},
      {"name",
       summary.network_name.empty() ? Json(nullptr) : Json(Cp437ToUtf8(summary.network_name))}};
  json["echo_tags"] = summary.echo_tags;
  json["order"] = summary.order;
  json["dormant_days"] = summary.dormant_days;
  const ActivityTotals& t = summary.totals;
  json["totals"] = {{"areas", t.areas},
                    {"posts", t.posts},
                    {"posts_7d", t.posts_7d},
                    {"posts_30d", t.posts_30d},
                    {"undated", t.undated},
                    {"dormant", t.dormant},
                    {"daily_posts", DailyPosts(t.daily_posts)}};
  Json areas = Json::array();
  for (const AreaResult& area : summary.areas)
    areas.push_back(AreaJson(area, summary.dormant_days));
  json["areas"] = std::move(areas);
  return json.dump(2) + "\n";
}

}  // namespace pexor
