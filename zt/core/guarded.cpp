// Guarded heap blocks.
#include "zt/core/guarded.h"

#include <cstring>

#include "zt/platform/alloc.h"

namespace zt::internal {

// Each block keeps n and a tag in the 8 bytes before the address callers hold, so freeing and
// sizing step back from that address to recover n.
Status GuardedAllocBytes(uint32_t n, void** out) noexcept {
  // 0xFFFFFFF7 + 8 is 0xFFFFFFFF and still fits; one more would wrap the total to 0.
  if (n >= 0xFFFFFFF8u) return kStatusOverflow;
  const uint32_t total = n + kGuardedHeaderSize;
  auto* block = static_cast<uint8_t*>(internal::HeapAllocate(total));
  if (block == nullptr) return kStatusNoMemory;
  std::memcpy(block, &n, 4);
  std::memcpy(block + 4, kGuardedLiveTag, 4);
  std::memset(block + kGuardedHeaderSize, 0, n);
  *out = block + kGuardedHeaderSize;
  return kStatusOk;
}

void GuardedFree(const void* p) noexcept {
  if (p == nullptr) return;
  auto* block = const_cast<uint8_t*>(static_cast<const uint8_t*>(p)) - kGuardedHeaderSize;
  uint32_t n;
  std::memcpy(&n, block, 4);
  std::memcpy(block + 4, kGuardedFreeTag, 4);
  // The n read from the header sets both this fill and the size released.
  std::memset(block + kGuardedHeaderSize, kGuardedFill, n);
  internal::HeapRelease(block, n + kGuardedHeaderSize);
}

uint32_t GuardedSize(const void* p) noexcept {
  uint32_t n;
  std::memcpy(&n, static_cast<const uint8_t*>(p) - kGuardedHeaderSize, 4);
  return n;
}

}  // namespace zt::internal
