/*
 * Walks the spool from its start, entry by entry, to learn whether a message was posted before and
 * whether the last entry is an unfinished copy of it. A header gives its text's length, which
 * leads to the next header, so the walk ends at a negative length or an entry that runs past the
 * end. Headers come through a buffered window, while texts are compared block by block with the
 * text file. Nothing is written here: the caller acts on the result.
 */
#include "posting/spool_walk.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.hpp"

namespace pexor {

namespace {

constexpr std::size_t kCompareBlock = 64 * 1024;
// Headers are read a window at a time: a spool of many small entries costs few reads.
constexpr std::size_t kWindowSize = 256 * 1024;
constexpr std::int32_t kOurUser = 1;

// The `count` bytes of the spool from `at` are the text's first `count` bytes.
bool SameAsText(Channels& channels, std::int16_t spool, std::int64_t at, std::int16_t text,
                std::int64_t count) {
  std::vector<char> theirs(kCompareBlock);
  std::vector<char> mine(kCompareBlock);
  // 150,000 bytes are compared as 65,536, 65,536 and 18,928. A short read on either side counts as
  // a difference.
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

class SpoolWindow {
 public:
  SpoolWindow(Channels& channels, std::int16_t spool) : channels_(channels), spool_(spool) {}

  // The spool's bytes from `at`, `size` of them or fewer where the file ends.
  std::string_view At(std::int64_t at, std::size_t size) {
    // Refilled from `at` unless the whole range is buffered already; a refill invalidates views
    // handed out earlier.
    if (at < offset_ || at + static_cast<std::int64_t>(size) > offset_ + Filled()) {
      buffer_.resize(std::max(kWindowSize, size));
      offset_ = at;
      filled_ = channels_.ReadAt(spool_, at, buffer_.data(), buffer_.size());
    }
    const std::size_t start = static_cast<std::size_t>(at - offset_);
    return std::string_view(buffer_.data() + start, std::min(size, filled_ - start));
  }

 private:
  std::int64_t Filled() const { return static_cast<std::int64_t>(filled_); }

  Channels& channels_;
  std::int16_t spool_;
  std::vector<char> buffer_;
  std::int64_t offset_ = 0;
  std::size_t filled_ = 0;
};

bool IsOurs(const MessageHeader& seen, const MessageHeader& ours) {
  // Our name is taken through the encoded form, so that it gets the same padding or cutting as the
  // name decoded from the spool.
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
  // Fields that may differ between two postings of the same text take our values; the sender's
  // name, subject and text length still count.
  masked.FromSystemId = ours.FromSystemId;
  masked.FromNetwork = ours.FromNetwork;
  masked.OriginNetwork = ours.OriginNetwork;
  masked.ToName = ours.ToName;
  masked.PostedTime = ours.PostedTime;
  masked.RandomTag = ours.RandomTag;
  masked.PostedDateText = ours.PostedDateText;
  const MessageHeaderBytes theirs = EncodeMessageHeader(masked);
  const MessageHeaderBytes mine = EncodeMessageHeader(ours);
  // Only the bytes present are compared: of a header cut after 20 bytes, the first 20.
  return std::memcmp(theirs.data(), mine.data(), seen.size()) == 0;
}

SpoolWalk WalkSpool(Channels& channels, std::int16_t spool, std::int16_t text,
                    const MessageHeader& ours) {
  SpoolWalk walk;
  try {
    // Measured once; the caller cuts the spool only while it still has this length.
    walk.length = channels.Length(spool);
    const auto header_size = static_cast<std::int64_t>(kMessageHeaderSize);
    SpoolWindow window(channels, spool);
    for (std::int64_t at = 0; at < walk.length;) {
      const std::int64_t left = walk.length - at;
      const std::size_t size = static_cast<std::size_t>(std::min(left, header_size));
      const std::string_view seen = window.At(at, size);
      if (seen.size() != size)
        break;  // cut by someone else meanwhile
      if (left < header_size) {
        if (AgreesWithOurHeader(seen, ours))
          walk.cut_short_at = at;
        break;
      }
      const std::int32_t text_length = TextLengthOf(seen);
      if (text_length < 0)
        break;  // nothing after it can be found
      const std::int64_t text_at = at + header_size;
      const std::int64_t end = text_at + text_length;
      // The entry promises more text than there is. With 10 bytes promised and 4 present, those 4
      // must equal the text's first 4.
      if (end > walk.length) {
        if (AgreesWithOurHeader(seen, ours) &&
            SameAsText(channels, spool, text_at, text, walk.length - text_at)) {
          walk.cut_short_at = at;
        }
        break;
      }
      // The text comparison comes last because it reads both files.
      if (text_length == ours.TextLength && IsOurs(DecodeMessageHeader(seen), ours) &&
          SameAsText(channels, spool, text_at, text, text_length)) {
        // The walk goes on, since a cut-short entry may still follow.
        walk.already_posted = true;
      }
      at = end;
    }
  } catch (const FileError&) {
    // A spool that cannot be read (open for writing only) is posted to as always.
  }
  // After a FileError this holds what was found before it.
  return walk;
}

}  // namespace pexor
