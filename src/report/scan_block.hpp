// The block the message base scan reads into: whole records, allocated once for the
// run and reused for every area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "host/message_header.hpp"

namespace pexor {

class ScanBlock {
 public:
  // About 1 MiB: a base costs few system calls and memory stays flat whatever its size.
  static constexpr std::int64_t kRecords = 1802;
  static constexpr std::size_t kBytes = static_cast<std::size_t>(kRecords) * kMessageHeaderSize;

  ScanBlock();

  char* data() { return bytes_.get(); }
  // kBytes; none once moved from.
  std::size_t size() const { return bytes_ ? kBytes : 0; }

 private:
  // Page-aligned: the kernel copies into a block that starts just past a page boundary
  // several times slower on some processors.
  static constexpr std::align_val_t kAlignment{4096};
  struct Release {
    void operator()(char* bytes) const { ::operator delete[](bytes, kAlignment); }
  };
  std::unique_ptr<char[], Release> bytes_;
};

}  // namespace pexor
