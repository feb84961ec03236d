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

// Sets the budget of the reads this thread makes while it stands, in place of the default
// of each: together they may take at most `bytes` of heap. A read that meets it fails; the
// reads after it have what it left.
class ReadLimit {
 public:
  explicit ReadLimit(uint64_t bytes) noexcept : cap_(bytes) {}

 private:
  platform::HeapCap cap_;
};

// Runs `read` from `in` under the read budget: the caller's when one stands, else the
// default for the bytes left in `in`. A read that met the budget (a request of its own was
// refused) fails with kStatusBadData (0xC000003F), like any malformed input, whatever it returned.
template <class Read>
[[nodiscard]] inline Status BudgetedRead(const ZtBinaryArray* in, Read&& read) {
  platform::HeapCap cap(DefaultReadBudget(in->Remaining()));
  const Status status = read();
  if (cap.exceeded()) [[unlikely]] {
    return kStatusBadData;
  }
  return status;
}

}  // namespace zt
