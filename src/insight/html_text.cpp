#include "insight/html_text.hpp"

#include "console/cp437.hpp"
#include "insight/output_text.hpp"

namespace pexor {

std::string HtmlEscaped(std::string_view utf8) {
  // Most texts hold nothing to escape: copied whole.
  const std::size_t first = utf8.find_first_of("&<>\"'");
  std::string out(utf8.substr(0, first));
  if (first == std::string_view::npos)
    return out;
  out.reserve(utf8.size() + 16);
  for (const char c : utf8.substr(first)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HtmlHostText(std::string_view cp437) {
  return HtmlEscaped(IsPrintableAscii(cp437) ? std::string(cp437) : Cp437ToUtf8(cp437));
}

char* PutHtmlHostText(char* at, std::string_view cp437, bool plain) {
  // Most host texts: copied whole, with no text of their own in between.
  return PutText(at, plain ? cp437 : HtmlHostText(cp437));
}

}  // namespace pexor
