/*
 * Switches briefly to the user's character locale to ask its encoding; the old name is copied
 * first, since a later setlocale may overwrite it.
 */
#include "platform/text_locale.hpp"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

namespace pexor {

bool LocaleUsesUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  const bool utf8 =
      std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

}  // namespace pexor
