#include "insight/spare_room.hpp"

namespace pexor {

void* SpareRoom::do_allocate(std::size_t bytes, std::size_t alignment) {
  // The block starts on a page boundary, so any alignment a text asks for is met.
  if (!lent_ && block_ && bytes <= block_->size() && alignment <= alignof(std::max_align_t)) {
    lent_ = true;
    return block_->data();
  }
  return std::pmr::new_delete_resource()->allocate(bytes, alignment);
}

void SpareRoom::do_deallocate(void* memory, std::size_t bytes, std::size_t alignment) {
  if (block_ && memory == block_->data()) {
    lent_ = false;
    return;
  }
  std::pmr::new_delete_resource()->deallocate(memory, bytes, alignment);
}

}  // namespace pexor
