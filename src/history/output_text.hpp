// Escaping for the viewer's files.
#pragma once

#include <string>
#include <string_view>

namespace pexor {

// RFC 4180 quoting; a cell beginning with = + - or @ gets a leading apostrophe, so a
// spreadsheet never takes it for a formula.
std::string CsvCell(std::string_view text);
// Text and attribute values in HTML.
std::string HtmlText(std::string_view text);

}  // namespace pexor
