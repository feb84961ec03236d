// Security identifier values: one private SID, a packed list of SIDs, and their encodings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "zt/core/status.h"
#include "zt/platform/sid.h"

namespace zt {

class ZtBinaryArray;
class TZtSIDList;

namespace internal {
Status ReadSidList(ZtBinaryArray* in, TZtSIDList* list) noexcept;
}  // namespace internal

// A private copy of one SID in a guarded block of exactly its length, or empty.
class TZtSID {
 public:
  TZtSID() noexcept = default;
  // Copies `sid`; the status of that copy is kept in status().
  explicit TZtSID(const void* sid) noexcept : status_(Assign(sid)) {}
  TZtSID(const TZtSID& other) noexcept { *this = other; }
  TZtSID(TZtSID&& other) noexcept;
  ~TZtSID();

  // Copies the other value's SID (an empty one empties this). A copy that cannot be made
  // leaves this value empty.
  TZtSID& operator=(const TZtSID& other) noexcept;
  TZtSID& operator=(TZtSID&& other) noexcept;
  // Releases the held SID.
  TZtSID& operator=(std::nullptr_t) noexcept;

  // Replaces the held SID by a copy of the SID at `sid`, of which `available` bytes may be
  // read (a SID in memory is taken to be as long as it says); the SID may be this value's
  // own. kStatusInvalidParameter (0xC000000D) for a null or invalid SID, kStatusNoMemory
  // (0xC0000017) without memory; on failure the value is empty.
  Status Assign(const void* sid, std::size_t available = platform::kSidMaxLength) noexcept;

  const uint8_t* sid() const noexcept { return sid_; }
  // The SID's length in bytes; 0 when empty.
  uint32_t length() const noexcept;
  bool empty() const noexcept { return sid_ == nullptr; }
  // The status of the copy a value built from a SID made; 0 otherwise.
  Status status() const noexcept { return status_; }

 private:
  void Release() noexcept;

  uint8_t* sid_ = nullptr;
  Status status_;
};

// SIDs packed back to back in one guarded block, each taking its own length. The list owns
// the block; it grows as SIDs are read into it and never shrinks.
class TZtSIDList {
 public:
  TZtSIDList() noexcept = default;
  TZtSIDList(const TZtSIDList&) = delete;
  TZtSIDList& operator=(const TZtSIDList&) = delete;
  TZtSIDList(TZtSIDList&& other) noexcept;
  TZtSIDList& operator=(TZtSIDList&& other) noexcept;
  ~TZtSIDList();

  // Makes the block n bytes larger, keeping the SIDs. kStatusOverflow (0xC0000095) when the
  // capacity would not fit 32 bits, kStatusNoMemory (0xC0000017) without memory; a failure changes
  // nothing.
  Status Grow(uint32_t n) noexcept;

  // The i-th SID; null when there is none. Walks the SIDs before it: to visit every SID,
  // iterate instead.
  const uint8_t* SidAt(uint32_t i) const noexcept;

  // A forward walk over the SIDs in order, each given as the address of its first byte (a
  // SID is read, never changed, through the list). Valid until the list is read or grown.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = const uint8_t*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = const uint8_t*;

    const_iterator() = default;
    const uint8_t* operator*() const { return list_->buffer_ + offset_; }
    const_iterator& operator++() {
      offset_ += internal::GetLengthSid(list_->buffer_ + offset_, list_->used_ - offset_);
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    friend class TZtSIDList;
    const_iterator(const TZtSIDList* list, uint32_t index) : list_(list), index_(index) {}

    const TZtSIDList* list_ = nullptr;
    uint32_t index_ = 0;
    uint32_t offset_ = 0;
  };
  using iterator = const_iterator;
  const_iterator begin() const noexcept { return const_iterator(this, 0); }
  const_iterator end() const noexcept { return const_iterator(this, count_); }

  const uint8_t* buffer() const noexcept { return buffer_; }
  uint32_t count() const noexcept { return count_; }
  uint32_t used() const noexcept { return used_; }
  uint32_t capacity() const noexcept { return capacity_; }

 private:
  friend Status internal::ReadSidList(ZtBinaryArray* in, TZtSIDList* list) noexcept;
  // Appends a valid SID of `length` bytes; when it does not fit, the block grows by twice
  // its length or by its own size, whichever is more.
  Status Add(const uint8_t* sid, uint32_t length) noexcept;

  uint8_t* buffer_ = nullptr;
  uint32_t count_ = 0;
  uint32_t used_ = 0;
  uint32_t capacity_ = 0;
};

namespace internal {

// Encodings: a SID as u32 length L then its L bytes (L = 0 for an empty value); a list as
// u32 count, u32 total SID bytes, then each SID encoded as above. A program writes and reads
// them with WriteValue and ReadValue, whose value codecs call these.
// Writers add the encoded size to `size` when given and append to `out` when given.
// Readers read at the cursor of `in` (null: nothing to read, success) and replace the
// target's content. A SID entry that fails leaves the cursor at its start and the target
// as it was; a list keeps the SIDs read before the failing entry. No value or target gives
// kStatusInvalidParameter (0xC000000D) before anything else.
Status WriteSid(ZtBinaryArray* out, uint32_t* size, const TZtSID* value) noexcept;
Status ReadSid(ZtBinaryArray* in, TZtSID* value) noexcept;
Status WriteSidList(ZtBinaryArray* out, uint32_t* size, const TZtSIDList* list) noexcept;
Status ReadSidList(ZtBinaryArray* in, TZtSIDList* list) noexcept;

}  // namespace internal
}  // namespace zt
