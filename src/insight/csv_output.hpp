// One row per reported area as CSV (RFC 4180, UTF-8).
#pragma once

#include <string>
#include <string_view>

#include "insight/run_summary.hpp"

namespace pexor {

// A cell as the file holds it: quoted when it must be, its quotes doubled, and an
// apostrophe in front of a leading = + - or @, so a spreadsheet takes it as text.
std::string CsvCell(std::string_view text);
void AppendCsvCell(std::string& out, std::string_view text);

std::string CsvText(const RunSummary& summary);
// The same into text, emptied first: one buffer serves every output in turn.
void CsvText(const RunSummary& summary, std::string& text);

}  // namespace pexor
