// The header of a message the program posts into the network spool.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/message_header.hpp"
#include "host/run.hpp"
#include "platform/clock.hpp"

namespace pexor {

inline constexpr std::string_view kMessageKindEmail = "EMAIL";

// The network the message comes from: NetworkId, or 1 when it is 0.
std::int16_t SendingNetwork(std::int16_t network_id);

struct SpoolMessage {
  std::string_view subject;
  std::string_view to_name;
  std::int32_t text_length = 0;
  std::int32_t random_tag = 0;
  LocalDateTime posted;
};

// From the program (user 1, the title) to user 1 of network 1, of kind "EMAIL"; reserved
// texts blank, reserved bytes zero. A sending network without a table entry gives a
// blank FromSystemId.
MessageHeader SpoolMessageHeader(const Run& run, const SpoolMessage& message);

}  // namespace pexor
