#include "common/line_ordering.hpp"

#include <algorithm>
#include <cstdint>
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

// The first bytes of a key as SortByte sees them, in one number, zero-padded: where two
// heads differ, they order their keys as KeyLess does (a padded byte stands only where
// a key has ended, before bytes that are not zero); equal heads leave it to KeyLess.
std::uint64_t KeyHead(std::string_view key) {
  std::uint64_t head = 0;
  for (std::size_t i = 0; i < sizeof head; ++i)
    head = head << 8 | (i < key.size() ? SortByte(key[i]) : 0u);
  return head;
}

struct KeyedLine {
  std::uint64_t head;
  std::string_view key;
  std::string_view line;
};

bool KeyedLess(const KeyedLine& a, const KeyedLine& b) {
  if (a.head != b.head)
    return a.head < b.head;
  return KeyLess(a.key, b.key);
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

std::uint64_t LineKeyHead(std::string_view line, std::int32_t key_column) {
  const std::size_t skip = key_column > 1 ? static_cast<std::size_t>(key_column) - 1 : 0;
  return KeyHead(line.size() > skip ? line.substr(skip) : std::string_view());
}

std::string OrderLines(std::string_view content, std::int32_t key_column, bool descending) {
  const std::size_t skip = key_column > 1 ? static_cast<std::size_t>(key_column) - 1 : 0;
  std::vector<KeyedLine> lines;
  for (std::string_view line : SplitLines(content)) {
    const std::string_view key = line.size() > skip ? line.substr(skip) : std::string_view();
    lines.push_back({KeyHead(key), key, line});
  }
  // Each comparison is mostly one of two numbers: the keys' heads are worked out once.
  std::stable_sort(lines.begin(), lines.end(),
                   [descending](const KeyedLine& a, const KeyedLine& b) {
                     return descending ? KeyedLess(b, a) : KeyedLess(a, b);
                   });
  std::string ordered;
  ordered.reserve(content.size() + kLineEnd.size());
  for (const KeyedLine& keyed : lines)
    ordered.append(keyed.line).append(kLineEnd);
  return ordered;
}

void AppendOrderedLines(Channels& channels, std::string_view source, std::string_view destination,
                        std::int32_t key_column, bool descending) {
  const std::int16_t from = channels.LowestFree();
  channels.Open(from, source, ChannelMode::kInput, ChannelAccess::kRead, 0);
  std::int16_t to = 0;
  try {
    std::string content;
    // The whole file is read into one string: room for what it held at the open.
    content.reserve(
        static_cast<std::size_t>(std::max<std::int64_t>(channels.OpenedLength(from), 0)));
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
