// What the network spool already holds of the entry a posting is about to make: a run
// killed during an earlier posting may have left it whole or cut short.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/channels.hpp"
#include "host/message_header.hpp"

namespace pexor {

struct SpoolWalk {
  std::int64_t length = 0;  // the spool's length when the walk began
  // A whole entry of ours with exactly this text is in the spool.
  bool already_posted = false;
  // Where the last entry begins, when it is ours for this text but cut short.
  std::optional<std::int64_t> cut_short_at;
};

// Walks the spool from its start by TextLength, reading headers and only the texts of
// entries as long as ours. An entry is ours when FromName is our title and FromUser and
// ToUser are 1; a cut-short last entry also agrees with `ours` in every header byte it
// has apart from those that differ between runs (moment, tag, sender, sysop's name), its
// text so far a beginning of ours. A spool it cannot walk on or read gives what was
// found up to there.
SpoolWalk WalkSpool(Channels& channels, std::int16_t spool, std::int16_t text,
                    const MessageHeader& ours);

// The header bytes seen (a whole header or the beginning of one) are those `ours` would
// have apart from the fields that differ between runs.
bool AgreesWithOurHeader(std::string_view seen, const MessageHeader& ours);

}  // namespace pexor
