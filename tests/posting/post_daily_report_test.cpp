/*
 * Checks that ReportDateText gives the last eleven characters of a line untrimmed, and a shorter
 * line whole: one trailing blank shifts the window and costs the first digit.
 */
#include "posting/post_daily_report.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pexor {
namespace {

TEST(ReportDateText, LastElevenCharactersOrTheWholeLine) {
  const struct {
    std::string line;
    std::string date;
  } cases[] = {
      {"", ""},
      {"15 Jun", "15 Jun"},
      {"15 Jun 2024", "15 Jun 2024"},
      {"PEXOR Message Flow 7.00.01" + std::string(42, ' ') + "30 Aug 1994", "30 Aug 1994"},
      {"30 Aug 1994 ", "0 Aug 1994 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReportDateText(c.line), c.date) << c.line;
}

}  // namespace
}  // namespace pexor
