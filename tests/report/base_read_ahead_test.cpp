/*
 * Checks how the read-ahead window is taken from a variable's text: plain decimal digits count, so
 * "0016" is 16, a number above the limit is held at it, and a missing, empty or otherwise
 * malformed text gives the default.
 */
#include "report/base_read_ahead.hpp"

#include <gtest/gtest.h>

namespace pexor {
namespace {

TEST(BaseReadAhead, WindowFromTheVariable) {
  struct Case {
    std::optional<std::string> value;
    std::int64_t window;
  } cases[] = {
      {std::nullopt, kDefaultReadAhead},
      {"0", 0},
      {"8", 8},
      {"0016", 16},
      {"1024", 1024},
      {"1025", kMostReadAhead},
      {"99999999999999999999", kMostReadAhead},
      {"", kDefaultReadAhead},
      {"-1", kDefaultReadAhead},
      {" 8", kDefaultReadAhead},
      {"8 ", kDefaultReadAhead},
      {"+8", kDefaultReadAhead},
      {"eight", kDefaultReadAhead},
      {"0x10", kDefaultReadAhead},
      {"1.5", kDefaultReadAhead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    EXPECT_EQ(ReadAheadWindow(c.value), c.window);
  }
}

}  // namespace
}  // namespace pexor
