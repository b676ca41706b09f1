#include "platform/fresh_memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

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

}  // namespace
}  // namespace pexor
