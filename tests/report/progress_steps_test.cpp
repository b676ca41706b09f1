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
  for (ProgressStep step = FirstProgressStep(count); step.record <= count;
       step = NextProgressStep(step, count)) {
    EXPECT_EQ(step.filled, FilledLength(ScanPercentage(step.record, count))) << step.record;
    changes.push_back(step.record);
  }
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
  EXPECT_EQ(NextProgressStep(FirstProgressStep(1), 1), (ProgressStep{2, 70}));
  EXPECT_EQ(NextProgressStep({3, 70}, 3), (ProgressStep{4, 70}));
  EXPECT_EQ(NextProgressStep({99, 69}, 100), (ProgressStep{100, 70}));  // 99% fills 69
  EXPECT_EQ(NextProgressStep({993, 70}, 1000).record, 1001);            // 99.3% fills 70
  // Three records show 23, 47 and 70 characters.
  EXPECT_EQ(FirstProgressStep(3), (ProgressStep{1, 23}));
  EXPECT_EQ(NextProgressStep(FirstProgressStep(3), 3), (ProgressStep{2, 47}));
  EXPECT_EQ(NextProgressStep({2, 47}, 3), (ProgressStep{3, 70}));
}

}  // namespace
}  // namespace pexor
