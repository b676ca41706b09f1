#include "insight/html_text.hpp"

#include "console/cp437.hpp"

namespace pexor {

std::string HtmlEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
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
  return HtmlEscaped(Cp437ToUtf8(cp437));
}

}  // namespace pexor
