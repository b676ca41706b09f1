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

// Room of every size a host may need: page-aligned zeros, writable to its end, and
// given back whole (nothing of it mapped afterwards).
TEST(FreshMemory, PresentRoomIsZerosToItsEndAndGoesBackWhole) {
  for (const std::size_t size :
       {std::size_t{512 * 1024}, std::size_t{1024 * 1024 + 123}, std::size_t{3 * 1024 * 1024}}) {
    auto* const room = static_cast<unsigned char*>(TakePresentRoom(size));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(room) % 4096, 0u) << size;
    // Zeros, and making them present changed none.
    for (std::size_t i = 0; i < size; ++i)
      ASSERT_EQ(room[i], 0) << size << " at " << i;
    std::memset(room, 0xA5, size);
#ifndef _WIN32
    const long page = ::sysconf(_SC_PAGESIZE);
    ASSERT_GT(page, 0);
    const std::size_t pages = (size + static_cast<std::size_t>(page) - 1) / page;
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(::mincore(room, pages * page, resident.data()), 0);
    for (std::size_t i = 0; i < pages; ++i)
      ASSERT_EQ(resident[i] & 1, 1) << size << " page " << i;
#endif
    GiveBackPresentRoom(room, size);
#ifndef _WIN32
    // Unmapped now, to the end of the last large page it took.
    unsigned char state = 0;
    EXPECT_EQ(::mincore(room, static_cast<std::size_t>(page), &state), -1);
    constexpr std::size_t kLargePage = 2 * 1024 * 1024;
    const std::size_t span = (size + kLargePage - 1) / kLargePage * kLargePage;
    EXPECT_EQ(::mincore(room + span - page, static_cast<std::size_t>(page), &state), -1) << size;
#endif
  }
}

// A vector grows through the heap into present room and on, keeping every record.
TEST(FreshMemory, AVectorOfPresentRoomKeepsItsRecordsAsItGrows) {
  std::vector<std::uint64_t, PresentRoomAllocator<std::uint64_t>> records;
  for (std::uint64_t i = 0; i < 400000; ++i)
    records.push_back(i * 2654435761u);
  for (std::uint64_t i = 0; i < records.size(); ++i)
    ASSERT_EQ(records[i], i * 2654435761u) << i;
  records.clear();
  records.shrink_to_fit();
  records.reserve(10);
  records.push_back(7);
  EXPECT_EQ(records.front(), 7u);
}

}  // namespace
}  // namespace pexor
