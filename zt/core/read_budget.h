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

namespace internal {
// Where a read begins among this thread's limits: the innermost limit standing (null when none
// does), and how many limits the thread had made by then.
struct ReadLimitMark {
  ReadLimit* innermost;
  uint64_t made;
};
ReadLimitMark MarkReadLimits() noexcept;
// What a read under `limit` may take: the least that it or any limit made before it and
// standing still has left.
uint64_t ReadLimitLeft(const ReadLimit& limit) noexcept;
// Charges what a read took to every limit standing on this thread among the first `made` it
// made: those the read began under and that still stand, whatever the read's own code ended
// or made meanwhile.
void ChargeReadLimits(uint64_t made, uint64_t bytes) noexcept;
}  // namespace internal

// Sets the budget of the reads this thread makes while it stands, in place of the default of
// each: together they may take at most `bytes` of heap. A read that meets it fails; the reads
// after it have what it left. Only reads are charged: what the thread allocates between them
// (a write, a copy, a string) is neither charged nor refused.
// Limits may stand together and end in any order: a read is bounded by the least that any
// limit standing has left, and what it takes is charged to each of them. Code a read runs (an
// element's constructor) may end a limit the read stands under, or make one: the read is
// charged to the limits that stood when it began and still stand when it ends. A limit belongs
// to the thread that made it, and ends on that thread.
class ReadLimit {
 public:
  explicit ReadLimit(uint64_t bytes) noexcept;
  ~ReadLimit();
  ReadLimit(const ReadLimit&) = delete;
  ReadLimit& operator=(const ReadLimit&) = delete;

 private:
  friend uint64_t internal::ReadLimitLeft(const ReadLimit& limit) noexcept;
  friend void internal::ChargeReadLimits(uint64_t made, uint64_t bytes) noexcept;

  uint64_t left_;     // of its own bytes, what the reads have not taken
  uint64_t serial_;   // how many limits the thread had made before it
  ReadLimit* outer_;  // the limit standing on this thread that was made before it, or null
  ReadLimit* inner_;  // the one made after it, or null
};

namespace internal {

// Runs `read` from `in` (not null) under the read budget: the caller's when a ReadLimit
// stands, else the default for the bytes left in `in`. A read made inside another one is
// charged to the outer one's budget. A read that met the budget (a request of its own was
// refused) fails with kStatusBadData (0xC000003F), like any malformed input, whatever it
// returned.
template <class Read>
[[nodiscard]] inline Status BudgetedRead(const ZtBinaryArray* in, Read&& read) {
  const ReadLimitMark mark = MarkReadLimits();
  const uint64_t budget = mark.innermost != nullptr ? ReadLimitLeft(*mark.innermost)
                                                    : DefaultReadBudget(in->Remaining());
  internal::HeapCap cap(budget);
  const Status status = read();
  // The read's own code may have ended the limit it began under: charge those standing now.
  if (mark.innermost != nullptr && cap.in_charge()) {
    ChargeReadLimits(mark.made, budget - cap.left());
  }
  if (cap.exceeded()) [[unlikely]] {
    return kStatusBadData;
  }
  return status;
}

}  // namespace internal
}  // namespace zt
