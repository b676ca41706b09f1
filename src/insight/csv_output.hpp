// One row per reported area as CSV (RFC 4180, UTF-8).
#pragma once

#include <string>
#include <string_view>

#include "insight/run_summary.hpp"
#include "insight/text_sink.hpp"

namespace pexor {

// A cell as the file holds it: quoted when it must be, its quotes doubled, and an
// apostrophe in front of a leading = + - or @, so a spreadsheet takes it as text.
std::string CsvCell(std::string_view text);
void AppendCsvCell(std::string& out, std::string_view text);

std::string CsvText(const RunSummary& summary);
// The same into sink, which starts empty, a row at a time.
void CsvText(const RunSummary& summary, TextSink& sink);

}  // namespace pexor
