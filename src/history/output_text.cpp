/*
 * Makes text fit for a CSV cell or for HTML, each in one pass that leaves other characters as they
 * are.
 */
#include "history/output_text.hpp"

namespace pexor {

std::string CsvCell(std::string_view text) {
  std::string cell;
  // Comes before the quoting, so the apostrophe ends up inside the quotes: =A1,B1 becomes
  // "'=A1,B1".
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@'))
    cell += '\'';
  cell += text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos)
    return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    quoted += c;
    // A quote within the cell is doubled: a"b becomes "a""b".
    if (c == '"')
      quoted += '"';
  }
  return quoted + "\"";
}

std::string HtmlText(std::string_view text) {
  std::string html;
  for (char c : text) {
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        html += c;
    }
  }
  return html;
}

}  // namespace pexor
