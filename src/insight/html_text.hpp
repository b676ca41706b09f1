// Host text on a web page: UTF-8 with every character that could be markup escaped.
#pragma once

#include <string>
#include <string_view>

namespace pexor {

// UTF-8 text escaped for an element's content or a quoted attribute value.
std::string HtmlEscaped(std::string_view utf8);

// CP437 host text, as HtmlEscaped of its UTF-8.
std::string HtmlHostText(std::string_view cp437);
// The most bytes a host byte takes on a page ("&quot;").
inline constexpr std::size_t kHtmlBytesPerHostByte = 6;
// The same written at at (room for kHtmlBytesPerHostByte bytes a byte); returns the end.
// plain: what IsPlainText says of the text.
char* PutHtmlHostText(char* at, std::string_view cp437, bool plain);

}  // namespace pexor
