// Memory the run holds already and needs no more (the scan's read block, once the scan
// is over), lent to one text at a time; whatever does not fit in it comes from the
// heap. Fresh memory costs a fault a page when it is first written, and a large host's
// page is most of a megabyte.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <optional>

#include "report/scan_block.hpp"

namespace pexor {

class SpareRoom final : public std::pmr::memory_resource {
 public:
  // None to spare: everything comes from the heap.
  SpareRoom() = default;
  explicit SpareRoom(std::optional<ScanBlock> block) : block_(std::move(block)) {}

  // How much it holds, whether lent or not.
  std::size_t size() const { return block_ ? block_->size() : 0; }

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }

  std::optional<ScanBlock> block_;
  bool lent_ = false;
};

}  // namespace pexor
