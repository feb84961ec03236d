// Growable byte buffer.
#include "zt/core/binary_array.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <utility>

#include "zt/core/endian.h"
#include "zt/core/guarded.h"

namespace zt {

using internal::GuardedAlloc;
using internal::GuardedFree;
using internal::LoadLE;

namespace {

// Takes one little-endian T at the cursor and moves the cursor past it. Input that is too short
// changes neither the cursor nor `*out`: with 2 bytes left, a 4-byte read gives kStatusBadData,
// and a 2-byte read after it still succeeds. A null `buffer` returns kStatusOk with `*out`
// unwritten.
template <class T>
Status ReadScalar(ZtBinaryArray* buffer, T* out) noexcept {
  if (out == nullptr) return kStatusInvalidParameter;
  if (buffer == nullptr) return kStatusOk;
  if (buffer->Remaining() < sizeof(T)) return kStatusBadData;
  *out = LoadLE<T>(buffer->PtrAt(buffer->cursor()));
  buffer->Advance(sizeof(T));
  return kStatusOk;
}

}  // namespace

ZtBinaryArray::~ZtBinaryArray() { ReleaseBlock(); }

// Predicts the capacity by passing NextBufferGrowth the same arguments as Reallocate, so the two
// must change together. The current capacity comes back where `n` already fits or growth would be
// refused.
uint32_t internal::CapacityAfterGrow(const ZtBinaryArray& buffer, uint32_t n) noexcept {
  const uint32_t size = buffer.size_;
  const uint32_t capacity = buffer.capacity_;
  if (n <= capacity - size || buffer.attached_ || size > ZtBinaryArray::kMaxCapacity ||
      n > ZtBinaryArray::kMaxCapacity - size) {
    return capacity;
  }
  return NextBufferGrowth(size + n, n, buffer.granularity_, buffer.growth_count_).capacity;
}

Status ZtBinaryArray::Reallocate(uint32_t n) noexcept {
  if (n > UINT32_MAX - size_) return kStatusOverflow;
  // Checked before the subtraction below: a view can be longer than kMaxCapacity, and the
  // difference would then wrap.
  if (attached_) return kStatusBadData;
  if (n > kMaxCapacity - size_) return kStatusOverflow;
  const uint32_t needed = size_ + n;
  const internal::BufferGrowth next =
      internal::NextBufferGrowth(needed, n, granularity_, growth_count_);
  // The growth state and size change only after this succeeds, so a refused allocation leaves the
  // buffer as it was.
  ZT_TRY(MoveTo(next.capacity));
  granularity_ = next.granularity;
  growth_count_ = next.growth_count;
  size_ = needed;
  return kStatusOk;
}

Status ZtBinaryArray::Reserve(uint32_t capacity) noexcept {
  if (capacity <= capacity_) return kStatusOk;
  if (attached_) return kStatusBadData;
  if (capacity > kMaxCapacity) return kStatusOverflow;
  return MoveTo(capacity);
}

// `capacity` must be at least `size_`, and the buffer must not be a view: `attached_` is not
// cleared here, so the new block would never be freed. Both callers check this first.
Status ZtBinaryArray::MoveTo(uint32_t capacity) noexcept {
  uint8_t* block = nullptr;
  ZT_TRY(GuardedAlloc(capacity, &block));
  if (size_ != 0) std::memcpy(block, data_, size_);
  ReleaseBlock();
  data_ = block;
  capacity_ = capacity;
  return kStatusOk;
}

// Leaves `data_` dangling after a free; a caller that lives on must replace it.
void ZtBinaryArray::ReleaseBlock() noexcept {
  if (!attached_) GuardedFree(data_);
}

void ZtBinaryArray::SwapContent(ZtBinaryArray& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
  std::swap(attached_, other.attached_);
  std::swap(cursor_, other.cursor_);
  std::swap(granularity_, other.granularity_);
  std::swap(growth_count_, other.growth_count_);
}

void ZtBinaryArray::Reset(bool release) noexcept {
  size_ = 0;
  cursor_ = 0;
  // A view stays attached to its bytes, with only size and cursor zeroed.
  if (!release || attached_) return;
  ReleaseBlock();
  data_ = nullptr;
  capacity_ = 0;
  growth_count_ = 0;
  granularity_ = kInitialGranularity;
}

bool ZtBinaryArray::InOwnBlock(const void* data) const noexcept {
  const auto at = reinterpret_cast<uintptr_t>(data);
  const auto block = reinterpret_cast<uintptr_t>(data_);
  // Tests against the capacity, not the size. With a block at 0x1000 and capacity 16, 0x100F is
  // inside and 0x1010 is not.
  return !attached_ && data_ != nullptr && at >= block && at - block < capacity_;
}

void ZtBinaryArray::Attach(void* data, uint32_t length) noexcept {
  // A length over no bytes would be read through a null pointer.
  if (data == nullptr && length != 0) return;
  if (InOwnBlock(data)) {
    // A view of its own block would be left on freed memory: the bytes move to the block's
    // start instead, and the block stays this buffer's.
    assert(length <= capacity_ - (static_cast<uint8_t*>(data) - data_));
    // The ranges may overlap, as when 8 bytes move down from offset 4.
    std::memmove(data_, data, length);
    size_ = length;
    cursor_ = 0;
    return;
  }
  Reset(true);
  data_ = static_cast<uint8_t*>(data);
  capacity_ = length;
  size_ = length;
  cursor_ = 0;
  attached_ = true;
}

Status ZtBinaryArray::AssignBytes(const void* data, uint32_t length) noexcept {
  if (data == nullptr && length != 0) return kStatusInvalidParameter;
  // Build the new content first: `data` may lie inside the block being replaced.
  ZtBinaryArray fresh;
  Status status = kStatusOk;
  if (length != 0) {
    status = fresh.Grow(length);
    if (status.ok()) std::memcpy(fresh.data_, data, length);
  }
  // Runs even when Grow failed, so the old content is gone in that case too.
  SwapContent(fresh);  // `fresh` now frees the old block (an attached view is let go)
  return status;
}

// A view is copied as a view of the same bytes, which must outlive both buffers; owned content is
// duplicated.
ZtBinaryArray& ZtBinaryArray::CopyFrom(const ZtBinaryArray& source) noexcept {
  if (&source == this) return *this;
  if (source.attached_ && InOwnBlock(source.data_)) {
    // A view of this buffer's own bytes: they become its content, in its own block.
    Attach(source.data_, source.size_);
    cursor_ = source.cursor_;
  } else if (source.attached_) {
    Attach(source.data_, source.size_);
    // Attach set the capacity to the size, but a view that was Reset has a size below its
    // capacity.
    capacity_ = source.capacity_;
    cursor_ = source.cursor_;
    // If this buffer was already a view, Reset returned before restoring these.
    growth_count_ = 0;
    granularity_ = kInitialGranularity;
  } else if (AssignBytes(source.data_, source.size_).ok()) {
    SetCursor(source.cursor_);
  }
  return *this;
}

bool ZtBinaryArray::operator==(const ZtBinaryArray& other) const noexcept {
  return size_ == other.size_ && (size_ == 0 || std::memcmp(data_, other.data_, size_) == 0);
}

Status ZtBinaryArray::ReadU8(ZtBinaryArray* buffer, uint8_t* out) noexcept {
  return ReadScalar(buffer, out);
}

Status ZtBinaryArray::ReadU16(ZtBinaryArray* buffer, uint16_t* out) noexcept {
  return ReadScalar(buffer, out);
}

Status ZtBinaryArray::ReadU32(ZtBinaryArray* buffer, uint32_t* out) noexcept {
  return ReadScalar(buffer, out);
}

}  // namespace zt
