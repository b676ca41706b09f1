// The ordering of the report lines, done in the program where an external sort stood.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/channels.hpp"

namespace pexor {

// The ordering's comparison of two lines: the bytes from key_column (counted from 1) to
// the end of the line, a-z as if A-Z and other bytes by unsigned value; a shorter line
// has an empty key.
bool LineKeyLess(std::string_view a, std::string_view b, std::int32_t key_column);
// The first bytes of a line's key under that rule as one number, for orderings that
// compare each line many times: where the heads of two lines differ, they order the
// lines as LineKeyLess does; equal heads leave it to LineKeyLess.
std::uint64_t LineKeyHead(std::string_view line, std::int32_t key_column);

// The lines of content (split at CR LF; a lone CR or LF stays inside its line), each
// followed by CR LF, ordered by the bytes from key_column (counted from 1) to the end
// of the line, a-z as if A-Z and other bytes by unsigned value; a shorter line has an
// empty key. Stable: equal keys keep their order, descending too.
std::string OrderLines(std::string_view content, std::int32_t key_column, bool descending);

// Appends the ordered lines of source to destination (created when absent). Writes no
// trace line. A failure is a FileError; the source stays as it was and the destination
// is cut back to its old length.
void AppendOrderedLines(Channels& channels, std::string_view source, std::string_view destination,
                        std::int32_t key_column, bool descending);

}  // namespace pexor
