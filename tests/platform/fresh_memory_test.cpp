#include "platform/fresh_memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pexor {
namespace {

// What a run already wrote stays; only whole pages inside the range are asked for, so
// the bytes around them are never touched either.
TEST(FreshMemory, PagesMadePresentKeepWhatTheyHold) {
  constexpr std::size_t kSize = 5 * 4096 + 300;
  const std::unique_ptr<unsigned char[]> bytes(new unsigned char[kSize]);
  for (std::size_t i = 0; i < kSize; ++i)
    bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  MakePagesPresent(bytes.get() + 100, kSize - 200);
  for (std::size_t i = 0; i < kSize; ++i)
    ASSERT_EQ(bytes[i], static_cast<unsigned char>(i * 7 + 1)) << i;
  // Nothing of a whole page inside: nothing done.
  EXPECT_FALSE(MakePagesPresent(bytes.get(), 0));
  EXPECT_FALSE(MakePagesPresent(bytes.get() + 1, 100));
}

// Large room and small, and a container moving from one to the other as it grows: all
// of it zeros at first, writable to its last byte, aligned, and what it holds moved
// whole.
TEST(FreshMemory, RoomOfEverySizeIsWholeAndKeepsWhatItHolds) {
  for (const std::size_t size : {std::size_t{1}, kLargeRoom - 1, kLargeRoom, kLargeRoom + 1,
                                 (std::size_t{2} << 20) + 1, std::size_t{5} << 20}) {
    void* const room = AllocateLargeRoom(size);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(room) % alignof(std::max_align_t), 0u) << size;
    auto* const bytes = static_cast<unsigned char*>(room);
    for (std::size_t i = 0; i < size; ++i)
      ASSERT_EQ(bytes[i], 0) << size << " at " << i;
    std::memset(room, 0xA5, size);
    EXPECT_EQ(bytes[size - 1], 0xA5) << size;
    FreeLargeRoom(room, size);
  }
  std::vector<std::uint64_t, FreshAllocator<std::uint64_t>> values;
  for (std::uint64_t i = 0; i < 3 * kLargeRoom / sizeof(std::uint64_t); ++i)
    values.push_back(i * 2654435761u);
  for (std::uint64_t i = 0; i < values.size(); ++i)
    ASSERT_EQ(values[i], i * 2654435761u) << i;
  EXPECT_THROW((void)FreshAllocator<std::uint64_t>().allocate(SIZE_MAX / 4), std::bad_alloc);
}

#ifndef _WIN32
TEST(FreshMemory, AFreshMappingIsPresentAfterwards) {
  const long page = ::sysconf(_SC_PAGESIZE);
  ASSERT_GT(page, 0);
  const std::size_t size = 8 * static_cast<std::size_t>(page);
  void* const mapped =
      ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* const bytes = static_cast<unsigned char*>(mapped);
  // From 10 bytes before page 1 to 10 bytes into page 7: pages 1 to 6 are whole in it.
  if (!MakePagesPresent(bytes + page - 10, 6 * static_cast<std::size_t>(page) + 20)) {
    ::munmap(mapped, size);
    GTEST_SKIP() << "the system cannot make pages present ahead";
  }
  unsigned char resident[8] = {};
  ASSERT_EQ(::mincore(mapped, size, resident), 0);
  int present = 0;
  for (const unsigned char page_state : resident)
    present += page_state & 1;
  if (present == 0) {
    ::munmap(mapped, size);
    // An emulator (qemu-user) takes the advice and does nothing with it.
    GTEST_SKIP() << "the call succeeded but made no page present";
  }
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(resident[i] & 1, (i >= 1 && i <= 6) ? 1 : 0) << "page " << i;
  for (std::size_t i = 0; i < size; ++i)
    ASSERT_EQ(bytes[i], 0) << i;
  ::munmap(mapped, size);
}
#endif

}  // namespace
}  // namespace pexor
