#include "common/append_file.hpp"

#include <algorithm>
#include <string>

#include "common/open_file.hpp"

namespace pexor {

void AppendFile(Channels& channels, std::string_view source, std::string_view destination) {
  const std::int16_t from = channels.LowestFree();
  OpenFile(channels, source, kModeBinary, "", from, 0);
  std::int16_t to = 0;
  try {
    to = channels.LowestFree();
    OpenFile(channels, destination, kModeBinary, "", to, 0);

    AppendWhole(channels, to, [&] {
      // What is there now is copied; what another node adds meanwhile is not.
      std::int64_t remaining = channels.Length(from);
      std::int64_t offset = 0;
      std::string block(static_cast<std::size_t>(
                            std::min<std::int64_t>(remaining, std::int64_t{kAppendBlockSize})),
                        '\0');
      while (remaining > 0) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(remaining, std::int64_t{kAppendBlockSize}));
        const std::size_t got = channels.ReadAt(from, offset, block.data(), want);
        if (got == 0)
          break;  // the source shrank meanwhile
        channels.Append(to, std::string_view(block.data(), got));
        offset += static_cast<std::int64_t>(got);
        remaining -= static_cast<std::int64_t>(got);
      }
    });
    channels.Close(to);
    channels.Close(from);
  } catch (...) {
    if (to != 0)
      channels.Discard(to);
    channels.Discard(from);
    throw;
  }
}

}  // namespace pexor
