/*
 * Fills in a spool message's header from the run's identity and network table and from the length,
 * tag and time the caller has already settled.
 */
#include "posting/spool_message_header.hpp"

#include <string>

namespace pexor {

namespace {

constexpr std::int16_t kSysopNetwork = 1;
constexpr std::int32_t kSysopUser = 1;

}  // namespace

std::int16_t SendingNetwork(std::int16_t network_id) {
  return network_id == 0 ? kSysopNetwork : network_id;
}

MessageHeader SpoolMessageHeader(const Run& run, const SpoolMessage& message) {
  // The mapped number serves for the table lookup and for both sending network fields, so a
  // NetworkId of 0 never gets into the header.
  const std::int16_t from_network = SendingNetwork(run.network_id);
  MessageHeader header;
  header.FromUser = kSysopUser;
  header.ToUser = kSysopUser;
  header.FromName = run.identity.title;
  header.ToName = std::string(message.to_name);
  header.FromSystemId = run.network_table.Entry(from_network).SystemId;
  header.ToSystemId = run.network_table.Entry(kSysopNetwork).SystemId;
  header.FromNetwork = from_network;
  header.ToNetwork = kSysopNetwork;
  // Both time fields come from the same message.posted, so they cannot describe different moments.
  header.PostedTime = PostedTimeNow(message.posted);
  header.RandomTag = message.random_tag;
  header.Subject = std::string(message.subject);
  header.PostedDateText = PostedDateTextNow(message.posted);
  header.MessageKind = std::string(kMessageKindEmail);
  header.TextLength = message.text_length;
  header.OriginNetwork = from_network;
  // Reserved texts stay empty and are encoded as blanks; reserved bytes stay zero.
  return header;
}

}  // namespace pexor
