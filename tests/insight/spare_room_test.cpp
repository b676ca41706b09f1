#include "insight/spare_room.hpp"

#include <gtest/gtest.h>

#include <string>

#include "insight/text_sink.hpp"

namespace pexor {
namespace {

bool InBlock(const SpareRoom& room, const char* at, const char* block) {
  return at >= block && at < block + room.size();
}

TEST(SpareRoom, LendsTheBlockToOneTextAtATimeAndTheHeapTheRest) {
  ScanBlock block;
  const char* const bytes = block.data();
  SpareRoom room(std::move(block));
  ASSERT_EQ(room.size(), ScanBlock::kBytes);
  {
    OutputText first(&room);
    first.reserve(room.size() - 1);
    EXPECT_EQ(first.data(), bytes);
    first.assign(1000, 'a');
    // Lent already: the next text gets memory of its own.
    OutputText second(&room);
    second.reserve(room.size() - 1);
    EXPECT_FALSE(InBlock(room, second.data(), bytes));
    second.assign(1000, 'b');
    EXPECT_EQ(first, OutputText(1000, 'a'));
  }
  // Given back: lent again; more than it holds comes from the heap, contents kept.
  OutputText text(&room);
  text.reserve(room.size() - 1);
  EXPECT_EQ(text.data(), bytes);
  text.assign(room.size() - 1, 'x');
  text += "yz";
  EXPECT_FALSE(InBlock(room, text.data(), bytes));
  EXPECT_EQ(text.size(), room.size() + 1);
  EXPECT_EQ(text.substr(text.size() - 4), "xxyz");
  // The block is free again for a text that fits.
  OutputText again(&room);
  again.reserve(100);
  EXPECT_EQ(again.data(), bytes);
}

TEST(SpareRoom, WithoutABlockEverythingComesFromTheHeap) {
  SpareRoom room;
  EXPECT_EQ(room.size(), 0u);
  OutputText text(&room);
  text.assign(5000, 'a');
  EXPECT_EQ(text, OutputText(5000, 'a'));
}

}  // namespace
}  // namespace pexor
