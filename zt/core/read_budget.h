// The memory budget of a read: what reading untrusted bytes may build, bounded by the input.
#pragma once

#include <cstdint>

#include "zt/core/binary_array.h"
#include "zt/core/status.h"
#include "zt/platform/alloc.h"

namespace zt {

// Unless its caller sets another, a read may take kReadBudgetBase bytes of heap plus
// kReadBudgetFactor bytes per input byte, each request charged what the heap takes for it
// (platform::HeapCharge): every record's defaults and any stream the library writes read
// within it, and a small input cannot make a large object. The costliest of the library's
// streams per input byte is a list of empty strings: 2 bytes each on the wire, and 72 bytes
// of heap (the string and its buffer, a 32-byte chunk each, and the list's 8-byte slot).
inline constexpr uint64_t kReadBudgetBase = uint64_t{64} << 20;
inline constexpr uint64_t kReadBudgetFactor = 36;

constexpr uint64_t DefaultReadBudget(uint32_t input_bytes) {
  return kReadBudgetBase + kReadBudgetFactor * input_bytes;
}

class ReadLimit;

namespace read_limit_internal {
// The innermost limit standing on this thread; null when none does.
ReadLimit* Innermost() noexcept;
// What a read under `limit` may take: what it has left (no more than any limit it stands in).
uint64_t Left(const ReadLimit& limit) noexcept;
// Charges what a read took to `limit` and to every limit it stands in.
void Charge(ReadLimit& limit, uint64_t bytes) noexcept;
}  // namespace read_limit_internal

// Sets the budget of the reads this thread makes while it stands (what BudgetedRead runs), in
// place of the default of each: together they may take at most `bytes` of heap. A read that
// meets it fails; the reads after it have what it left. Only reads are charged: what the
// thread allocates between them (a write, a copy, a string) is neither charged nor refused.
// Limits nest: a limit set while another stands bounds the reads to the tighter of what each
// has left, and what they take is charged to both. A limit ends where it was made (the last
// made ends first).
class ReadLimit {
 public:
  explicit ReadLimit(uint64_t bytes) noexcept;
  ~ReadLimit();
  ReadLimit(const ReadLimit&) = delete;
  ReadLimit& operator=(const ReadLimit&) = delete;

 private:
  friend uint64_t read_limit_internal::Left(const ReadLimit& limit) noexcept;
  friend void read_limit_internal::Charge(ReadLimit& limit, uint64_t bytes) noexcept;

  uint64_t left_;
  ReadLimit* outer_;
};

// Runs `read` from `in` under the read budget: the caller's when a ReadLimit stands, else the
// default for the bytes left in `in`. A read made inside another one is charged to the outer
// one's budget. A read that met the budget (a request of its own was refused) fails with
// kStatusBadData (0xC000003F), like any malformed input, whatever it returned.
template <class Read>
[[nodiscard]] inline Status BudgetedRead(const ZtBinaryArray* in, Read&& read) {
  ReadLimit* const limit = read_limit_internal::Innermost();
  const uint64_t budget =
      limit != nullptr ? read_limit_internal::Left(*limit) : DefaultReadBudget(in->Remaining());
  platform::HeapCap cap(budget);
  const Status status = read();
  if (limit != nullptr && cap.in_charge()) read_limit_internal::Charge(*limit, budget - cap.left());
  if (cap.exceeded()) [[unlikely]] {
    return kStatusBadData;
  }
  return status;
}

}  // namespace zt
