// Pointer lists: growth and removal of pointer slots.
#include "zt/core/ptr_list.h"

#include <cstring>
#include <utility>

#include "zt/core/guarded.h"

namespace zt {

using internal::GuardedAlloc;
using internal::GuardedFree;
using internal::kGuardedHeaderSize;

namespace {

// Whether an array of `slots` pointers, with its block header, fits 32 bits.
bool SlotsFit(uint64_t slots) {
  // The first test bounds `slots` so that the 64-bit product in the second cannot wrap.
  return slots <= UINT32_MAX && slots * sizeof(void*) + kGuardedHeaderSize <= UINT32_MAX;
}

}  // namespace

// An owning list's destructor has already run DeleteAll, which still needs this array.
ZtList::~ZtList() {
  if (items_ != nullptr) {
    GuardedFree(items_);
    items_ = nullptr;
    capacity_ = 0;
    count_ = 0;
  }
  tag_ = 0;
}

Status ZtList::Append(void* element) noexcept {
  if (count_ == capacity_) {
    const uint32_t step = growStep_ != 0 ? growStep_ : 1;
    // With a step of 20, an empty list grows to 20, 40, 80, then 160 slots.
    ZT_TRY(Grow(capacity_ > step && SlotsFit(uint64_t{capacity_} * 2) ? capacity_ : step));
  }
  items_[count_++] = element;
  return kStatusOk;
}

Status ZtList::Grow(uint32_t n) noexcept {
  const uint64_t capacity = uint64_t{capacity_} + n;
  if (!SlotsFit(capacity)) return kStatusOverflow;
  const uint64_t bytes = capacity * sizeof(void*);
  void** block = nullptr;
  if (bytes != 0) ZT_TRY(GuardedAlloc(static_cast<uint32_t>(bytes), &block));
  // The old array is freed only once its replacement exists, so a refused request leaves the list
  // intact.
  if (items_ != nullptr) {
    if (count_ != 0) std::memcpy(block, items_, count_ * sizeof(void*));
    GuardedFree(items_);
  }
  items_ = block;
  capacity_ = static_cast<uint32_t>(capacity);
  return kStatusOk;
}

Status ZtList::RemoveAt(uint32_t index) noexcept {
  if (index >= count_) return kStatusInvalidParameter;
  std::memmove(items_ + index, items_ + index + 1, (count_ - index - 1) * sizeof(void*));
  // The move leaves the last pointer in two slots; nulling the spare keeps unused slots null.
  items_[--count_] = nullptr;
  return kStatusOk;
}

void ZtList::TakeSlots(ZtList& other) noexcept {
  // Nothing is released here, so an owning caller runs DeleteAll first. The zeroed count is also
  // what the swap below hands to `other`.
  Forget();
  if (other.count_ <= capacity_) {
    if (other.count_ != 0) std::memcpy(items_, other.items_, other.count_ * sizeof(void*));
    count_ = other.count_;
    // Otherwise both lists would release the same elements.
    other.Forget();
  } else {
    std::swap(capacity_, other.capacity_);
    std::swap(count_, other.count_);
    std::swap(items_, other.items_);
  }
}

void ZtList::ForgetFrom(uint32_t index) noexcept {
  for (uint32_t i = index; i < count_; ++i) items_[i] = nullptr;
  if (index < count_) count_ = index;
}

}  // namespace zt
