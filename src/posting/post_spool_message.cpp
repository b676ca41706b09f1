#include "posting/post_spool_message.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/open_file.hpp"
#include "host/message_header.hpp"
#include "host/system_config.hpp"
#include "platform/errors.hpp"
#include "posting/random_tag.hpp"
#include "posting/spool_message_header.hpp"
#include "posting/sysop_name.hpp"

namespace pexor {

namespace {

constexpr std::string_view kPost = "post";
constexpr std::string_view kRead = "read";

// Exactly `size` bytes of the text at offset, added to `into`: a text that has become
// shorter since it was measured would make the header announce bytes it does not have.
void ReadText(Channels& channels, std::int16_t channel, std::string_view name, std::int64_t offset,
              std::size_t size, std::string& into) {
  const std::size_t start = into.size();
  into.resize(start + size);
  if (channels.ReadAt(channel, offset, into.data() + start, size) != size) {
    throw FileError(std::string(kRead), std::string(name),
                    "it became shorter while it was being posted");
  }
}

std::size_t BlockAt(std::int64_t remaining) {
  return static_cast<std::size_t>(
      std::min<std::int64_t>(remaining, std::int64_t{kAppendBlockSize}));
}

// Appends the header and then the text's first `length` bytes; the first write carries
// the header with the first block.
void WriteEntry(Channels& channels, std::int16_t spool, std::int16_t text,
                std::string_view text_file, const MessageHeaderBytes& header, std::int64_t length) {
  std::string block(header.data(), header.size());
  block.reserve(header.size() + BlockAt(length));
  ReadText(channels, text, text_file, 0, BlockAt(length), block);
  channels.AppendBlock(spool, block);
  for (std::int64_t offset = BlockAt(length); offset < length;) {
    block.clear();
    const std::size_t size = BlockAt(length - offset);
    ReadText(channels, text, text_file, offset, size, block);
    channels.AppendBlock(spool, block);
    offset += static_cast<std::int64_t>(size);
  }
}

}  // namespace

std::string NetworkSpool(const Run& run) {
  return SlotPath(run.system_paths, kDataDirSlot) + std::string(kNetworkSpoolLeaf);
}

void PostSpoolMessage(Run& run, std::string_view subject, std::string_view text_file) {
  Channels& channels = run.channels;
  const std::string to_name = SysopName(run);

  const std::int16_t text = channels.LowestFree();
  OpenFile(channels, text_file, kModeBinary, kAccessRead, text, 0);
  std::int16_t spool = 0;
  try {
    // Measured once: what another node appends from now on is not part of this message.
    const std::int64_t length = channels.Length(text);
    if (length > std::numeric_limits<std::int32_t>::max()) {
      throw FileError(std::string(kPost), std::string(text_file),
                      "it is longer than one message can carry");
    }
    SpoolMessage message;
    message.subject = subject;
    message.to_name = to_name;
    message.text_length = static_cast<std::int32_t>(length);
    message.random_tag = RandomTag();
    message.posted = run.clock();
    const MessageHeaderBytes header = EncodeMessageHeader(SpoolMessageHeader(run, message));

    spool = channels.LowestFree();
    OpenFile(channels, NetworkSpool(run), kModeBinary, "", spool, 0);
    AppendWhole(channels, spool, [&] {
      WriteEntry(channels, spool, text, text_file, header, length);
      // Reported now, a failed write-back can still be undone; at the close it could not.
      channels.Sync(spool);
    });
    channels.Close(spool);
    channels.Close(text);
  } catch (...) {
    if (spool != 0)
      channels.Discard(spool);
    channels.Discard(text);
    throw;
  }
}

}  // namespace pexor
