/*
 * Reads back the spool a posting left in the host's tree and splits it into header and text,
 * giving nullopt when nothing was spooled.
 */
#include "targets/posting_check.hpp"

#include "targets/fuzz_check.hpp"

namespace pexor::fuzz {

std::optional<PostedEntry> OnlySpoolEntry(const FuzzHost& host) {
  const std::optional<std::string> spool = host.Get("DATA/LOCAL.NET");
  if (!spool || spool->empty())
    return std::nullopt;
  Require(spool->size() >= kMessageHeaderSize, "the spool ends inside a header");
  PostedEntry entry;
  entry.header = DecodeMessageHeader(std::string_view(*spool).substr(0, kMessageHeaderSize));
  entry.text = spool->substr(kMessageHeaderSize);
  // The text is all that follows the header, so a second entry would break this equality.
  Require(entry.header.TextLength >= 0 &&
              entry.text.size() == static_cast<std::size_t>(entry.header.TextLength),
          "the spool entry's text is not the TextLength its header announces");
  return entry;
}

}  // namespace pexor::fuzz
