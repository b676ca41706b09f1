#include "common/line_ordering.hpp"

#include <algorithm>
#include <vector>

namespace pexor {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

unsigned char SortByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

bool KeyLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return SortByte(x) < SortByte(y); });
}

std::vector<std::string_view> SplitLines(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    const std::size_t end = content.find(kLineEnd);
    if (end == std::string_view::npos) {
      lines.push_back(content);
      break;
    }
    lines.push_back(content.substr(0, end));
    content.remove_prefix(end + kLineEnd.size());
  }
  return lines;
}

}  // namespace

bool LineKeyLess(std::string_view a, std::string_view b, std::int32_t key_column) {
  const std::size_t skip = key_column > 1 ? static_cast<std::size_t>(key_column) - 1 : 0;
  const auto key = [skip](std::string_view line) {
    return line.size() > skip ? line.substr(skip) : std::string_view();
  };
  return KeyLess(key(a), key(b));
}

std::string LineSortKey(std::string_view line, std::int32_t key_column) {
  const std::size_t skip = key_column > 1 ? static_cast<std::size_t>(key_column) - 1 : 0;
  std::string key;
  if (line.size() > skip) {
    key.resize(line.size() - skip);
    std::transform(line.begin() + static_cast<std::ptrdiff_t>(skip), line.end(), key.begin(),
                   [](char c) { return static_cast<char>(SortByte(c)); });
  }
  return key;
}

std::string OrderLines(std::string_view content, std::int32_t key_column, bool descending) {
  std::vector<std::string_view> lines = SplitLines(content);
  std::stable_sort(
      lines.begin(), lines.end(), [key_column, descending](std::string_view a, std::string_view b) {
        return descending ? LineKeyLess(b, a, key_column) : LineKeyLess(a, b, key_column);
      });
  std::string ordered;
  ordered.reserve(content.size() + kLineEnd.size());
  for (std::string_view line : lines)
    ordered.append(line).append(kLineEnd);
  return ordered;
}

void AppendOrderedLines(Channels& channels, std::string_view source, std::string_view destination,
                        std::int32_t key_column, bool descending) {
  const std::int16_t from = channels.LowestFree();
  channels.Open(from, source, ChannelMode::kInput, ChannelAccess::kRead, 0);
  std::int16_t to = 0;
  try {
    std::string content;
    char block[64 * 1024];
    for (std::int64_t offset = 0;;) {
      const std::size_t got = channels.ReadAt(from, offset, block, sizeof block);
      if (got == 0)
        break;
      content.append(block, got);
      offset += static_cast<std::int64_t>(got);
    }
    const std::string ordered = OrderLines(content, key_column, descending);

    to = channels.LowestFree();
    channels.Open(to, destination, ChannelMode::kAppend, ChannelAccess::kWrite, 0);
    AppendWhole(channels, to, [&] { channels.Append(to, ordered); });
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
