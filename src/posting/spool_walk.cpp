#include "posting/spool_walk.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.hpp"

namespace pexor {

namespace {

constexpr std::size_t kCompareBlock = 64 * 1024;
constexpr std::int32_t kOurUser = 1;

// The `count` bytes of the spool from `at` are the text's first `count` bytes.
bool SameAsText(Channels& channels, std::int16_t spool, std::int64_t at, std::int16_t text,
                std::int64_t count) {
  std::vector<char> theirs(kCompareBlock);
  std::vector<char> mine(kCompareBlock);
  for (std::int64_t done = 0; done < count;) {
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::int64_t>(count - done, kCompareBlock));
    if (channels.ReadAt(spool, at + done, theirs.data(), size) != size ||
        channels.ReadAt(text, done, mine.data(), size) != size ||
        std::memcmp(theirs.data(), mine.data(), size) != 0) {
      return false;
    }
    done += static_cast<std::int64_t>(size);
  }
  return true;
}

bool IsOurs(const MessageHeader& seen, const MessageHeader& ours) {
  const MessageHeaderBytes image = EncodeMessageHeader(ours);
  const MessageHeader full_width =
      DecodeMessageHeader(std::string_view(image.data(), image.size()));
  return seen.FromUser == kOurUser && seen.ToUser == kOurUser &&
         seen.FromName == full_width.FromName;
}

}  // namespace

bool AgreesWithOurHeader(std::string_view seen, const MessageHeader& ours) {
  seen = seen.substr(0, std::min(seen.size(), kMessageHeaderSize));
  MessageHeader masked = DecodeMessageHeader(seen);
  masked.FromSystemId = ours.FromSystemId;
  masked.FromNetwork = ours.FromNetwork;
  masked.OriginNetwork = ours.OriginNetwork;
  masked.ToName = ours.ToName;
  masked.PostedTime = ours.PostedTime;
  masked.RandomTag = ours.RandomTag;
  masked.PostedDateText = ours.PostedDateText;
  const MessageHeaderBytes theirs = EncodeMessageHeader(masked);
  const MessageHeaderBytes mine = EncodeMessageHeader(ours);
  return std::memcmp(theirs.data(), mine.data(), seen.size()) == 0;
}

SpoolWalk WalkSpool(Channels& channels, std::int16_t spool, std::int16_t text,
                    const MessageHeader& ours) {
  SpoolWalk walk;
  try {
    walk.length = channels.Length(spool);
    const auto header_size = static_cast<std::int64_t>(kMessageHeaderSize);
    std::string header(kMessageHeaderSize, '\0');
    for (std::int64_t at = 0; at < walk.length;) {
      const std::int64_t left = walk.length - at;
      const std::size_t size = static_cast<std::size_t>(std::min(left, header_size));
      if (channels.ReadAt(spool, at, header.data(), size) != size)
        break;  // cut by someone else meanwhile
      const std::string_view seen(header.data(), size);
      if (left < header_size) {
        if (AgreesWithOurHeader(seen, ours))
          walk.cut_short_at = at;
        break;
      }
      const MessageHeader fields = DecodeMessageHeader(seen);
      if (fields.TextLength < 0)
        break;  // nothing after it can be found
      const std::int64_t text_at = at + header_size;
      const std::int64_t end = text_at + fields.TextLength;
      if (end > walk.length) {
        if (AgreesWithOurHeader(seen, ours) &&
            SameAsText(channels, spool, text_at, text, walk.length - text_at)) {
          walk.cut_short_at = at;
        }
        break;
      }
      if (fields.TextLength == ours.TextLength && IsOurs(fields, ours) &&
          SameAsText(channels, spool, text_at, text, fields.TextLength)) {
        walk.already_posted = true;
      }
      at = end;
    }
  } catch (const FileError&) {
    // A spool that cannot be read (open for writing only) is posted to as always.
  }
  return walk;
}

}  // namespace pexor
