// Growable byte buffer with a read/write cursor: the stream of the serializer and codecs.
#pragma once

#include <cstdint>

#include "zt/core/guarded.h"
#include "zt/core/refcount.h"
#include "zt/core/status.h"

namespace zt {

// The written form of a record and everything in it is measured in 32-bit lengths. Measured
// sizes add up through AddWireSize, which stops at kWireSizeOverflow instead of wrapping:
// a size that reaches it does not fit the format, and nothing is grown or written for it.
inline constexpr uint32_t kWireSizeOverflow = UINT32_MAX;

class ZtBinaryArray;

namespace internal {

// A size counted in 64 bits, as a measured size: kWireSizeOverflow when it does not fit.
constexpr uint32_t WireSize(uint64_t size) noexcept {
  return size < kWireSizeOverflow ? static_cast<uint32_t>(size) : kWireSizeOverflow;
}

inline void AddWireSize(uint32_t* size, uint64_t n) noexcept {
  if (size == nullptr) return;
  *size = WireSize(*size + n);
}

// kStatusOverflow (0xC0000095) for a measured size that does not fit the format.
[[nodiscard]] inline Status CheckWireSize(uint64_t size) noexcept {
  return size < kWireSizeOverflow ? Status(kStatusOk) : Status(kStatusOverflow);
}

// The u32 length that comes before a counted run of bytes in an encoding: a byte buffer's
// count, a SID's length.
inline constexpr uint32_t kLengthPrefixSize = 4;

// The buffer's size set directly and its growth foreseen: the writers' and readers' own
// (they come after the class).
void SetBufferSize(ZtBinaryArray& buffer, uint32_t n) noexcept;
uint32_t CapacityAfterGrow(const ZtBinaryArray& buffer, uint32_t n) noexcept;

}  // namespace internal

// A contiguous run of bytes, either in one guarded block the buffer owns or attached to
// memory it does not own (never freed, never reallocated). The cursor stays within
// [0, size]. Writers append: Grow (n), write n bytes at the cursor, Advance (n); growth may
// move the content, so addresses are taken again after every Grow. Reads start at the cursor
// too: a record just written leaves the cursor after it, so reading it back from the same
// buffer starts with SetCursor(0) (a read at the end finds no record: kStatusBadData).
// Not synchronised.
class ZtBinaryArray : public Referenceable {
 public:
  static constexpr uint32_t kInitialGranularity = 256;
  // The most an owned buffer holds: the bytes of one guarded block, whose header takes the
  // rest of 32 bits. Every size up to it can be grown to, in one increase or in many.
  static constexpr uint32_t kMaxCapacity = UINT32_MAX - internal::kGuardedHeaderSize;

  ZtBinaryArray() noexcept = default;
  ZtBinaryArray(const ZtBinaryArray& source) noexcept : Referenceable(source) { CopyFrom(source); }
  // Takes the source's content, block or view, cursor and growth state without asking the
  // heap; the source is left as a new buffer. The reference count starts at 0, as a copy's.
  ZtBinaryArray(ZtBinaryArray&& source) noexcept : Referenceable(source) { SwapContent(source); }
  ZtBinaryArray& operator=(const ZtBinaryArray& source) noexcept { return CopyFrom(source); }
  ~ZtBinaryArray() override;

  // Makes room for n more bytes at the end of the content and adds n to the size.
  // kStatusOverflow (0xC0000095) when the size would pass kMaxCapacity (32 bits for an attached
  // buffer), kStatusBadData (0xC000003F) beyond the capacity of an attached buffer,
  // kStatusNoMemory (0xC0000017) without memory; a failure changes nothing.
  Status Grow(uint32_t n) noexcept {
    if (n <= capacity_ - size_) {
      size_ += n;
      return kStatusOk;
    }
    return Reallocate(n);
  }

  // Makes the capacity at least `capacity` by one reallocation to exactly that many bytes;
  // content, size, cursor and growth state are kept. kStatusOverflow (0xC0000095) past
  // kMaxCapacity, kStatusBadData (0xC000003F) beyond the capacity of an attached buffer,
  // kStatusNoMemory (0xC0000017) without memory; a failure changes nothing.
  Status Reserve(uint32_t capacity) noexcept;

  // Empties the buffer; with `release`, an owned block is freed as well.
  void Reset(bool release) noexcept;

  // Makes the buffer a view of `length` bytes at `data`, which it will never free. Bytes in
  // the buffer's own block are not viewed but kept: they move to the block's start and become
  // the content, which the buffer still owns; the cursor goes to 0 either way. The caller
  // vouches that `length` bytes lie at `data` (within the block, for the buffer's own bytes).
  // No bytes with a length are refused as AssignBytes refuses them, the buffer left as it
  // was, but silently: Attach returns no status. No bytes and no length give an empty view.
  void Attach(void* data, uint32_t length) noexcept;

  // Replaces the content with an owned copy of `length` bytes (which may be the buffer's
  // own); no bytes and no length empty it. kStatusInvalidParameter (0xC000000D) for no bytes
  // with a length, the buffer unchanged; on any other failure the buffer is left empty.
  Status AssignBytes(const void* data, uint32_t length) noexcept;

  // Assignment: the source's bytes and cursor in an owned copy, or a second view of the
  // source's external memory (a view of this buffer's own block gives its bytes and cursor,
  // kept as Attach keeps them). A copy that cannot be allocated leaves the buffer empty.
  ZtBinaryArray& CopyFrom(const ZtBinaryArray& source) noexcept;

  // Same content bytes; cursor, capacity, attachment and growth state are ignored.
  bool operator==(const ZtBinaryArray& other) const noexcept;

  // Address of the content byte at `offset`; null when the buffer is empty. Unchecked.
  uint8_t* PtrAt(uint32_t offset) noexcept { return size_ == 0 ? nullptr : data_ + offset; }
  const uint8_t* PtrAt(uint32_t offset) const noexcept {
    return size_ == 0 ? nullptr : data_ + offset;
  }

  // Read one little-endian value at the cursor and advance past it. A null buffer reads
  // nothing and succeeds; too few bytes left give kStatusBadData (0xC000003F) and a null `out`
  // kStatusInvalidParameter (0xC000000D), with nothing changed.
  static Status ReadU8(ZtBinaryArray* buffer, uint8_t* out) noexcept;
  static Status ReadU16(ZtBinaryArray* buffer, uint16_t* out) noexcept;
  static Status ReadU32(ZtBinaryArray* buffer, uint32_t* out) noexcept;

  uint8_t* data() noexcept { return data_; }
  const uint8_t* data() const noexcept { return data_; }
  uint32_t size() const noexcept { return size_; }
  uint32_t capacity() const noexcept { return capacity_; }
  uint32_t cursor() const noexcept { return cursor_; }
  uint32_t Remaining() const noexcept { return size_ - cursor_; }
  bool IsAttached() const noexcept { return attached_; }
  uint32_t granularity() const noexcept { return granularity_; }

  // Cursor moves, clamped to the size.
  void SetCursor(uint32_t pos) noexcept { cursor_ = pos < size_ ? pos : size_; }
  void Advance(uint32_t n) noexcept { cursor_ = n < size_ - cursor_ ? cursor_ + n : size_; }

 private:
  friend void internal::SetBufferSize(ZtBinaryArray& buffer, uint32_t n) noexcept;
  friend uint32_t internal::CapacityAfterGrow(const ZtBinaryArray& buffer, uint32_t n) noexcept;

  // Whether `data` lies in the block this buffer owns.
  bool InOwnBlock(const void* data) const noexcept;
  Status Reallocate(uint32_t n) noexcept;
  // Moves the content to a new owned block of `capacity` bytes, at least the size.
  Status MoveTo(uint32_t capacity) noexcept;
  void ReleaseBlock() noexcept;
  void SwapContent(ZtBinaryArray& other) noexcept;

  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
  bool attached_ = false;
  uint32_t cursor_ = 0;
  uint32_t granularity_ = kInitialGranularity;
  uint32_t growth_count_ = 0;  // reallocations since the granularity last changed
};

namespace internal {

// The growth rule, as a function of the growth state alone. A reallocation for content of
// `needed` bytes, reached by an increase of `increase`, takes the smallest multiple of the
// granularity above `needed`, or kMaxCapacity where that would pass it: never less than a
// `needed` of at most kMaxCapacity. Every second reallocation quadruples the granularity
// while it is below 256 MiB (kGranularityLimit), then doubles it until it covers the increase
// or reaches 2 GiB (kLargestGranularity).
struct BufferGrowth {
  uint32_t capacity;
  uint32_t granularity;
  uint32_t growth_count;  // reallocations since the granularity last changed
};
inline constexpr uint32_t kGranularityLimit = 0x10000000;
inline constexpr uint32_t kLargestGranularity = 0x80000000;
constexpr BufferGrowth NextBufferGrowth(uint32_t needed, uint32_t increase, uint32_t granularity,
                                        uint32_t growth_count) noexcept {
  constexpr uint32_t kMaxCapacity = ZtBinaryArray::kMaxCapacity;
  ++growth_count;
  if (growth_count > 1 && granularity < kGranularityLimit) {
    granularity *= 4;
    while (granularity < increase && granularity < kLargestGranularity) granularity *= 2;
    growth_count = 0;
  }
  const uint64_t step = (uint64_t{needed} + granularity) & ~(uint64_t{granularity} - 1);
  return {step < kMaxCapacity ? static_cast<uint32_t>(step) : kMaxCapacity, granularity,
          growth_count};
}

// Sets the content size within the capacity, cursor clamped. Readers narrow the visible
// bytes to one inner record with it; writers drop an unfinished tail with it.
inline void SetBufferSize(ZtBinaryArray& buffer, uint32_t n) noexcept {
  buffer.size_ = n < buffer.capacity_ ? n : buffer.capacity_;
  if (buffer.cursor_ > buffer.size_) buffer.cursor_ = buffer.size_;
}

// The capacity Grow(n) would leave: the present one when n more bytes fit in it, else the
// growth rule's next step (for an attached buffer or a size past kMaxCapacity, where the
// growth fails, the present one).
uint32_t CapacityAfterGrow(const ZtBinaryArray& buffer, uint32_t n) noexcept;

}  // namespace internal
}  // namespace zt
