// What the tests of the extension outputs read back: the report's lines by their
// columns, the CSV rows, the JSON document.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "run/host_fixture.hpp"

namespace pexor::testing {

// One area line of pexor.txt: the 32 title bytes, trailing blanks removed, and the
// five figures as the columns show them.
struct ReportColumns {
  std::string title;
  std::string posts, max_age, min_age, average_age, flow;
};
// The area lines of a finished report, between the heading and the closing empty line.
std::vector<ReportColumns> ReportColumnsOf(const std::string& report);

// RFC 4180 rows: quoted cells may hold commas, doubled quotes, CR and LF.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

nlohmann::json ReadJson(const fs::path& path);

// The single-precision value of a JSON real as the report rounds it.
std::string OneDecimalOf(const nlohmann::json& real);

// Temporary files an output step may leave beside its target (none should stay).
std::vector<std::string> TemporaryFilesIn(const fs::path& dir);

}  // namespace pexor::testing
