#include "posting/post_spool_message.hpp"

#include <cstdint>
#include <limits>

#include "common/open_file.hpp"
#include "host/message_header.hpp"
#include "host/system_config.hpp"
#include "platform/dos_name_syntax.hpp"
#include "platform/errors.hpp"
#include "posting/random_tag.hpp"
#include "posting/spool_message_header.hpp"
#include "posting/spool_walk.hpp"
#include "posting/sysop_name.hpp"

namespace pexor {

namespace {

constexpr std::string_view kPost = "post";

// Before the entry goes in: a cut-short entry of ours from a killed posting comes off,
// unless someone has appended since; one already whole means nothing is to be added.
SpoolPosting LookForEarlierPosting(Channels& channels, std::int16_t spool, std::int16_t text,
                                   const MessageHeader& header) {
  const SpoolWalk walk = WalkSpool(channels, spool, text, header);
  if (walk.cut_short_at)
    channels.CutIfLength(spool, walk.length, *walk.cut_short_at);
  return walk.already_posted ? SpoolPosting::kFoundPosted : SpoolPosting::kPosted;
}

}  // namespace

std::string NetworkSpool(const Run& run) {
  return SlotPath(run.system_paths, kDataDirSlot) + std::string(kNetworkSpoolLeaf);
}

SpoolPosting PostSpoolMessage(Run& run, std::string_view subject, std::string_view text_file) {
  Channels& channels = run.channels;
  const std::string to_name = SysopName(run);

  const std::int16_t text = channels.LowestFree();
  OpenFile(channels, text_file, kModeBinary, kAccessRead, text, 0);
  std::int16_t spool = 0;
  try {
    // Measured once: what another node appends from now on is not part of this message.
    const std::int64_t length = channels.Length(text);
    if (length > std::numeric_limits<std::int32_t>::max()) {
      throw FileError(std::string(kPost), std::string(NameBeforeNul(text_file)),
                      "it is longer than one message can carry");
    }
    SpoolMessage message;
    message.subject = subject;
    message.to_name = to_name;
    message.text_length = static_cast<std::int32_t>(length);
    message.random_tag = RandomTag();
    message.posted = run.clock();
    const MessageHeader fields = SpoolMessageHeader(run, message);
    const MessageHeaderBytes header = EncodeMessageHeader(fields);

    spool = channels.LowestFree();
    OpenFile(channels, NetworkSpool(run), kModeBinary, "", spool, 0);
    const SpoolPosting posting = LookForEarlierPosting(channels, spool, text, fields);
    AppendWhole(channels, spool, [&] {
      if (posting == SpoolPosting::kPosted) {
        channels.AppendWithFile(spool, std::string_view(header.data(), header.size()), text,
                                length);
      }
      // Reported now, a failed write-back can still be undone; at the close it could not.
      // An entry found whole may not have reached the disk before its run was killed.
      channels.Sync(spool);
    });
    channels.Close(spool);
    channels.Close(text);
    return posting;
  } catch (...) {
    if (spool != 0)
      channels.Discard(spool);
    channels.Discard(text);
    throw;
  }
}

}  // namespace pexor
