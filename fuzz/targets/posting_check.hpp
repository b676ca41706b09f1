// What a target sees of the daily report posting afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/message_header.hpp"
#include "targets/fuzz_host.hpp"

namespace pexor::fuzz {

// The one entry the posting appended to an empty spool: a whole header followed by
// exactly the TextLength bytes it announces (a finding otherwise); nullopt when the
// spool is absent or empty.
struct PostedEntry {
  MessageHeader header;
  std::string text;
};
std::optional<PostedEntry> OnlySpoolEntry(const FuzzHost& host);

}  // namespace pexor::fuzz
