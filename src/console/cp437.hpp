// Code page 437 as Unicode: every byte, the control bytes included, becomes the glyph a
// PC text screen draws for it, so no byte of a host file reaches a terminal as a
// control character.
#pragma once

#include <string>
#include <string_view>

namespace pexor {

char32_t Cp437Glyph(unsigned char byte);
void AppendCp437AsUtf8(std::string& out, unsigned char byte);
// The same for every byte of the text, added to out.
void AppendCp437TextAsUtf8(std::string& out, std::string_view bytes);
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace pexor
