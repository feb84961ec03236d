// Security identifier values and their encodings.
#include "zt/core/sid.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/core/guarded.h"

namespace zt {

using internal::AddWireSize;
using internal::GuardedAlloc;
using internal::GuardedFree;
using internal::kLengthPrefixSize;
using internal::Load32LE;
using internal::Store32LE;

namespace {

// Appends one SID entry: u32 length, then the bytes.
Status WriteSidEntry(ZtBinaryArray* out, const uint8_t* sid, uint32_t length) noexcept {
  // Room is made before the pointer is taken at the cursor; when it cannot be made, the function
  // returns with nothing written and the cursor unmoved.
  ZT_TRY(out->Grow(kLengthPrefixSize + length));
  uint8_t* p = out->PtrAt(out->cursor());
  Store32LE(p, length);
  // A zero length comes with a null `sid` from WriteSidList, and memcpy must not be given a null
  // pointer even for zero bytes.
  if (length != 0) std::memcpy(p + kLengthPrefixSize, sid, length);
  out->Advance(kLengthPrefixSize + length);
  return kStatusOk;
}

}  // namespace

// ---- TZtSID ----

TZtSID::TZtSID(TZtSID&& other) noexcept
    : sid_(std::exchange(other.sid_, nullptr)), status_(other.status_) {}

TZtSID::~TZtSID() { Release(); }

// Nulling the pointer is what makes the value empty, and it keeps a later Release or the
// destructor from freeing the block twice. `status_` is left as it is.
void TZtSID::Release() noexcept {
  GuardedFree(sid_);
  sid_ = nullptr;
}

TZtSID& TZtSID::operator=(const TZtSID& other) noexcept {
  // Without this check Release would free the very SID that is about to be copied.
  if (&other == this) return *this;
  Release();
  if (!other.empty()) Assign(other.sid_).Ignore();
  return *this;
}

TZtSID& TZtSID::operator=(TZtSID&& other) noexcept {
  if (&other == this) return *this;
  Release();
  sid_ = std::exchange(other.sid_, nullptr);
  status_ = other.status_;
  return *this;
}

TZtSID& TZtSID::operator=(std::nullptr_t) noexcept {
  Release();
  return *this;
}

Status TZtSID::Assign(const void* sid, std::size_t available) noexcept {
  // The SID may lie in the held block: it is read and copied before that block goes.
  uint8_t* copy = nullptr;
  // Stands as the result when the SID is refused; `copy` is then still null, so storing it below
  // empties the value.
  Status status = kStatusInvalidParameter;
  if (internal::IsValidSid(sid, available)) {
    const uint32_t length = internal::GetLengthSid(sid, available);
    status = GuardedAlloc(length, &copy);
    if (status.ok()) std::memcpy(copy, sid, length);
  }
  Release();
  sid_ = copy;
  return status;
}

// Read from the SID itself on each call, so there is no stored length to keep in step with `sid_`.
uint32_t TZtSID::length() const noexcept {
  return sid_ == nullptr ? 0 : internal::GetLengthSid(sid_, platform::kSidMaxLength);
}

// ---- TZtSIDList ----

TZtSIDList::TZtSIDList(TZtSIDList&& other) noexcept
    : buffer_(std::exchange(other.buffer_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TZtSIDList& TZtSIDList::operator=(TZtSIDList&& other) noexcept {
  if (&other == this) return *this;
  GuardedFree(buffer_);
  // The source ends with no block and zero capacity, so its next Add allocates afresh instead of
  // writing into the block given away.
  buffer_ = std::exchange(other.buffer_, nullptr);
  count_ = std::exchange(other.count_, 0);
  used_ = std::exchange(other.used_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

TZtSIDList::~TZtSIDList() { GuardedFree(buffer_); }

Status TZtSIDList::Grow(uint32_t n) noexcept {
  if (n == 0) return kStatusOk;
  // Compared by subtraction because the sum itself could wrap: with a capacity of 0xFFFFFFF0 only
  // 0xF more bytes fit, so n = 0x20 is refused.
  if (n > UINT32_MAX - capacity_) return kStatusOverflow;
  uint8_t* block = nullptr;
  ZT_TRY(GuardedAlloc(capacity_ + n, &block));
  if (used_ != 0) std::memcpy(block, buffer_, used_);
  GuardedFree(buffer_);
  buffer_ = block;
  capacity_ += n;
  return kStatusOk;
}

const uint8_t* TZtSIDList::SidAt(uint32_t i) const noexcept {
  if (i >= count_ || buffer_ == nullptr) return nullptr;
  uint32_t offset = 0;
  // Offsets are not stored, so each step adds one SID's length: with SIDs of 12, 16 and 28 bytes,
  // index 2 is found at offset 28. The check inside keeps `used_ - offset` from wrapping on the
  // next step.
  for (; i != 0; --i) {
    offset += internal::GetLengthSid(buffer_ + offset, used_ - offset);
    if (offset >= used_) return nullptr;
  }
  return buffer_ + offset;
}

// `sid` must not point into this list's own block, which Grow frees before the copy below. For
// 28-byte SIDs, the first makes the capacity 56, the second fills it, and the third raises it to
// 112.
Status TZtSIDList::Add(const uint8_t* sid, uint32_t length) noexcept {
  if (capacity_ - used_ < length) {
    // At least twice the SID, and at least the block's size again: a list read SID by SID
    // is copied a bounded number of times per byte.
    const uint32_t step =
        capacity_ > UINT32_MAX - capacity_ ? 2 * length : std::max(2 * length, capacity_);
    ZT_TRY(Grow(step));
  }
  std::memcpy(buffer_ + used_, sid, length);
  used_ += length;
  ++count_;
  return kStatusOk;
}

// ---- Encodings ----

Status internal::WriteSid(ZtBinaryArray* out, uint32_t* size, const TZtSID* value) noexcept {
  if (value == nullptr) return kStatusInvalidParameter;
  const uint32_t length = value->length();
  // The size is counted before `out` is looked at, so a call without an array only measures.
  AddWireSize(size, kLengthPrefixSize + length);
  if (out == nullptr) return kStatusOk;
  return WriteSidEntry(out, value->sid(), length);
}

Status internal::ReadSid(ZtBinaryArray* in, TZtSID* value) noexcept {
  if (value == nullptr) return kStatusInvalidParameter;
  if (in == nullptr) return kStatusOk;
  if (in->Remaining() < kLengthPrefixSize) return kStatusBadData;
  const uint8_t* p = in->PtrAt(in->cursor());
  const uint32_t length = Load32LE(p);
  const uint32_t available = in->Remaining() - kLengthPrefixSize;
  if (length > available) return kStatusBadData;
  // Decoding goes into a local value and the cursor moves only at the end, so every early return
  // leaves both `value` and the cursor untouched. A stored length of zero leaves `fresh` empty,
  // which empties the target.
  TZtSID fresh;
  if (length != 0) {
    // The SID's own length may differ from the stored one; both stay within the data.
    const uint32_t own = internal::GetLengthSid(p + kLengthPrefixSize, available);
    if (own == 0 || own > available) return kStatusBadData;
    ZT_TRY(fresh.Assign(p + kLengthPrefixSize, available));
  }
  *value = std::move(fresh);
  // Moves by the stored length, not the SID's own: a 16-byte SID stored with length 20 is kept as
  // 16 bytes, and the cursor moves 24.
  in->Advance(kLengthPrefixSize + length);
  return kStatusOk;
}

Status internal::WriteSidList(ZtBinaryArray* out, uint32_t* size, const TZtSIDList* list) noexcept {
  if (list == nullptr) return kStatusInvalidParameter;
  AddWireSize(size, 8);
  if (out != nullptr) {
    ZT_TRY(out->Grow(8));
    uint8_t* p = out->PtrAt(out->cursor());
    Store32LE(p, list->count());
    // This total leaves out the length prefixes: two 16-byte SIDs give 2 and 32 here, followed by
    // 40 bytes of entries.
    Store32LE(p + 4, list->used());
    out->Advance(8);
  }
  // Each SID is written straight from the list's block.
  uint32_t offset = 0;
  for (uint32_t i = 0; i < list->count(); ++i) {
    const uint32_t left = offset < list->used() ? list->used() - offset : 0;
    const uint8_t* sid = left == 0 ? nullptr : list->buffer() + offset;
    // A SID that does not pass the check becomes an entry of length zero, so the number of entries
    // still matches the count in the header.
    const uint32_t length = internal::IsValidSid(sid, left) ? internal::GetLengthSid(sid, left) : 0;
    AddWireSize(size, kLengthPrefixSize + length);
    if (out != nullptr) ZT_TRY(WriteSidEntry(out, sid, length));
    offset += internal::GetLengthSid(sid, left);
  }
  return kStatusOk;
}

Status internal::ReadSidList(ZtBinaryArray* in, TZtSIDList* list) noexcept {
  if (list == nullptr) return kStatusInvalidParameter;
  if (in == nullptr) return kStatusOk;
  if (in->Remaining() < 8) return kStatusBadData;
  const uint32_t stored = Load32LE(in->PtrAt(in->cursor()));
  in->Advance(8);
  // Only the counters are reset; the block and its capacity stay for the SIDs to come.
  list->count_ = 0;
  list->used_ = 0;
  if (stored == 0) return kStatusOk;
  // The stored count reserves no memory. Each entry read takes at least its 4-byte prefix, so the
  // data left bounds the loop however large the count is.
  for (uint32_t read = 0; in->Remaining() != 0;) {
    const uint32_t entry = in->cursor();
    TZtSID sid;
    ZT_TRY(ReadSid(in, &sid));
    if (!sid.empty()) {
      const Status status = list->Add(sid.sid(), sid.length());
      if (status.failed()) {
        // ReadSid has already moved past this entry, so the cursor is put back to where the entry
        // began.
        in->SetCursor(entry);
        return status;
      }
    }
    // Empty entries count here though they are not added: three stored entries, one of them empty,
    // give a list of two.
    if (++read == stored) return kStatusOk;
  }
  return kStatusBadData;
}

}  // namespace zt
