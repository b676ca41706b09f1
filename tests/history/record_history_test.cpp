// What a completed run's summary becomes in the history.
#include "history/record_history.hpp"

#include <gtest/gtest.h>

#include "common/dates.hpp"

namespace pexor {
namespace {

// Two areas of one run lie on either side of midnight: the first counted its days from the 14th,
// the second from the 15th. The record has a single day, the run's, so the first area's counts
// must move one place back.
TEST(HistoryRecordOf, TextsInUtf8AndDaysCountedFromTheRunsDay) {
  RunSummary summary;
  summary.version = "7.00.01";
  summary.generated.local = {2024, 6, 15, 0, 5, 0};
  summary.generated.utc_offset_seconds = 7200;
  summary.node = 3;
  summary.network_id = -2;
  // In DOS code page 437 byte 0x82 is é, so the record must hold U+00E9, two bytes in UTF-8. The
  // hex escape ends at the n, which is not a hex digit.
  summary.network_name = "Caf\x82net";
  summary.echo_tags = true;
  summary.order = "flow";
  summary.dormant_days = 90;
  const std::int32_t today = DayNumber("06-15-2024", kFormatMonthDayYear);
  AreaResult before_midnight;
  before_midnight.file = "CHAT1";
  before_midnight.title = "Caf\x82 \"chat\"";
  before_midnight.statistics.Posts = 5;
  before_midnight.statistics.AverageAge = 0.45f;
  // Its base was read at 23:59: its age 0 is the 14th.
  before_midnight.activity.today = today - 1;
  before_midnight.activity.daily_posts[0] = 3;
  // Age 29 on the 14th is 16 May, which is age 30 on the 15th: one past the last index, so these 9
  // posts drop out.
  before_midnight.activity.daily_posts[29] = 9;
  before_midnight.activity.dated = 12;
  before_midnight.activity.newest_day = today - 1;
  before_midnight.activity.oldest_day = today - 30;
  AreaResult after_midnight;
  after_midnight.file = "game2";
  after_midnight.activity.today = today;
  after_midnight.activity.daily_posts[0] = 4;
  summary.areas = {before_midnight, after_midnight};

  const HistoryRecord record = HistoryRecordOf(summary, "/srv/kest/BBS");
  EXPECT_EQ(record.run.started, "2024-06-15T00:05:00+02:00");
  EXPECT_EQ(record.run.day, "2024-06-15");
  EXPECT_EQ(record.run.node, "3");
  EXPECT_EQ(record.run.network_id, -2);
  EXPECT_EQ(record.run.network_name, "Caf\u00e9net");
  EXPECT_TRUE(record.run.echo_tags);
  EXPECT_EQ(record.run.order, "flow");
  EXPECT_EQ(record.run.host, "/srv/kest/BBS");
  ASSERT_EQ(record.areas.size(), 2u);
  const HistoryArea& chat = record.areas[0];
  EXPECT_EQ(chat.title, "Caf\u00e9 \"chat\"");
  EXPECT_EQ(chat.posts, 5);
  // 0.45f widened to double differs from the double 0.45, so the expected value takes the same
  // route.
  EXPECT_EQ(chat.average_age, static_cast<double>(0.45f));
  EXPECT_EQ(chat.daily_posts[0], 0);
  EXPECT_EQ(chat.daily_posts[1], 3);   // the 14th, as the 15th's run sees it
  EXPECT_EQ(chat.daily_posts[29], 0);  // the 30th day back has left the window
  EXPECT_EQ(chat.newest, "2024-06-14");
  EXPECT_EQ(chat.oldest, "2024-05-16");
  EXPECT_EQ(record.areas[1].file, "game2");
  EXPECT_EQ(record.areas[1].daily_posts[0], 4);
  // The newest date follows newest_day, left unset here, and not the 4 posts in daily_posts.
  EXPECT_EQ(record.areas[1].newest, std::nullopt);
}

}  // namespace
}  // namespace pexor
