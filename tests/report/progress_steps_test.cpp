#include "report/progress_steps.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/progress_bar.hpp"

namespace pexor {
namespace {

// Every record at which the bar a per-record scan would show changes.
std::vector<std::int64_t> ChangesRecordByRecord(std::int64_t count) {
  std::vector<std::int64_t> changes;
  int shown = -1;
  for (std::int64_t i = 1; i <= count; ++i) {
    const int filled = FilledLength(ScanPercentage(i, count));
    if (filled != shown)
      changes.push_back(i);
    shown = filled;
  }
  return changes;
}

std::vector<std::int64_t> ChangesByStepping(std::int64_t count) {
  std::vector<std::int64_t> changes;
  for (std::int64_t i = 1; i <= count; i = NextProgressStep(i, count))
    changes.push_back(i);
  return changes;
}

TEST(NextProgressStep, FindsExactlyTheRecordsWhereTheBarChanges) {
  for (std::int64_t count = 1; count <= 3000; ++count) {
    ASSERT_EQ(ChangesByStepping(count), ChangesRecordByRecord(count)) << count;
  }
  // The scan loop's limit, large bases, and counts beyond what single precision holds
  // exactly, where several record numbers share one percentage.
  for (const std::int64_t count : {32767, 32768, 100003, 1000000, 16777217, 20000003}) {
    ASSERT_EQ(ChangesByStepping(count), ChangesRecordByRecord(count)) << count;
  }
}

TEST(NextProgressStep, NothingAfterTheFullBarOrTheLastRecord) {
  EXPECT_EQ(NextProgressStep(1, 1), 2);
  EXPECT_EQ(NextProgressStep(3, 3), 4);
  EXPECT_EQ(NextProgressStep(99, 100), 100);     // 99% fills 69 characters
  EXPECT_EQ(NextProgressStep(993, 1000), 1001);  // 99.3% fills all 70 already
  EXPECT_EQ(NextProgressStep(1, 3), 2);          // 23, 47 and 70 characters
  EXPECT_EQ(NextProgressStep(2, 3), 3);
}

}  // namespace
}  // namespace pexor
