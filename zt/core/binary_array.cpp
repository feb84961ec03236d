// Growable byte buffer.
#include "zt/core/binary_array.h"

#include <cstring>
#include <utility>

#include "zt/core/endian.h"
#include "zt/core/guarded.h"

namespace zt {
namespace {

// The granularity quadruples only while it is below this.
constexpr uint32_t kGranularityLimit = 0x10000000;
// Larger single increases cannot be served: doubling the granularity for them would wrap.
constexpr uint32_t kMaxIncrease = 0x80000000;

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

uint32_t ZtBinaryArray::NextCapacity(uint32_t needed, uint32_t increase) noexcept {
  ++growth_count_;
  if (growth_count_ > 1 && granularity_ < kGranularityLimit) {
    granularity_ *= 4;
    while (granularity_ < increase && granularity_ < kMaxIncrease) granularity_ *= 2;
    growth_count_ = 0;
  }
  // The smallest multiple of the granularity strictly above `needed` (wraps on overflow).
  return (needed + granularity_) & ~(granularity_ - 1);
}

Status ZtBinaryArray::Reallocate(uint32_t n) noexcept {
  if (n > UINT32_MAX - size_) return kStatusOverflow;
  if (attached_) return kStatusBadData;
  if (n > kMaxIncrease) return kStatusOverflow;
  const uint32_t needed = size_ + n;
  const uint32_t granularity = granularity_;
  const uint32_t growth_count = growth_count_;
  const uint32_t capacity = NextCapacity(needed, n);
  uint8_t* block = nullptr;
  Status status = capacity < needed ? Status(kStatusOverflow) : GuardedAlloc(capacity, &block);
  if (status.failed()) {
    granularity_ = granularity;
    growth_count_ = growth_count;
    return status;
  }
  if (size_ != 0) std::memcpy(block, data_, size_);
  ReleaseBlock();
  data_ = block;
  capacity_ = capacity;
  size_ = needed;
  return kStatusOk;
}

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
  if (!release || attached_) return;
  ReleaseBlock();
  data_ = nullptr;
  capacity_ = 0;
  growth_count_ = 0;
  granularity_ = kInitialGranularity;
}

void ZtBinaryArray::Attach(void* data, uint32_t length) noexcept {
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
  SwapContent(fresh);  // `fresh` now frees the old block (an attached view is let go)
  return status;
}

ZtBinaryArray& ZtBinaryArray::CopyFrom(const ZtBinaryArray& source) noexcept {
  if (&source == this) return *this;
  if (source.attached_) {
    Attach(source.data_, source.size_);
    capacity_ = source.capacity_;
    cursor_ = source.cursor_;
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
