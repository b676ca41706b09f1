// Whether the user's locale writes UTF-8, so that a view may use glyphs beyond ASCII.
#pragma once

namespace pexor {

// From LC_ALL, LC_CTYPE and LANG as the C library reads them; the process's own
// locale is left as it was.
bool LocaleUsesUtf8();

}  // namespace pexor
