// The web page in a real browser: Debian's chromium and chromium-driver, driven
// headless through python3-selenium from file://.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/extension_checks.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {
namespace {

// Debian's interpreter, which python3-selenium belongs to, whatever else PATH holds.
constexpr const char* kPython = "/usr/bin/python3";

TEST(BrowserPage, CompleteWithoutRequestsOrErrorsAndSortsOnAClick) {
  // Area 3 has only old posts, so one row is marked dormant.
  Host host({"--areas", "14", "--networks", "1", "--messages", "2-90", "--max-age", "45", "--ages",
             "3=200,300"});
  TempTree published;
  const fs::path page = published.path() / "index.html";
  const RunResult run = host.Run({"1", "NETWORKID=1", "/FLOW", "--html", page.string()});
  ASSERT_EQ(run.exit_status, 0) << run.err;

  // Without the script the rows stand in the report's order.
  const std::string html = ReadBytes(page);
  std::size_t at = 0;
  for (const ReportColumns& line : ReportColumnsOf(ReadBytes(host.main_dir() / "pexor.txt"))) {
    at = html.find("<td>" + line.title + "</td>", at);
    ASSERT_NE(at, std::string::npos) << line.title;
  }
  EXPECT_NE(html.find("class=\"dormant\""), std::string::npos);

  RunOptions browser;
  browser.clock = std::nullopt;
  browser.env = {{"HOME", published.path().string()}};
  browser.timeout_seconds = 180;
  const fs::path screenshot = fs::path(PEXOR_BUILD_DIR) / "browser-page.png";
  const RunResult check =
      host.RunProgram({kPython, std::string(PEXOR_SOURCE_DIR) + "/tests/browser/check_page.py",
                       page.string(), "14", screenshot.string()},
                      browser);
  EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "");
  EXPECT_TRUE(fs::exists(screenshot));
}

}  // namespace
}  // namespace pexor::testing
