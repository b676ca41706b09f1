#include "platform/clock.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <tuple>

namespace pexor {
namespace {

auto Fields(const LocalDateTime& when) {
  return std::make_tuple(when.year, when.month, when.day, when.hour, when.minute, when.second);
}

TEST(LocalClock, ReadsAsLocalNowAcrossTheTurnOfASecond) {
  LocalClock clock;
  // Until the clock has moved on by two seconds: each answer is what LocalNow gave just
  // before or just after it.
  const std::time_t start = std::time(nullptr);
  int turns = 0;
  LocalDateTime last = clock();
  while (std::time(nullptr) < start + 2) {
    const LocalDateTime before = LocalNow();
    const LocalDateTime read = clock();
    const LocalDateTime after = LocalNow();
    ASSERT_TRUE(Fields(read) == Fields(before) || Fields(read) == Fields(after));
    if (Fields(read) != Fields(last))
      ++turns;
    last = read;
  }
  EXPECT_GE(turns, 1);
}

}  // namespace
}  // namespace pexor
