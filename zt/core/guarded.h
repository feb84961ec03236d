// Guarded heap blocks: a size-and-tag header in front of zeroed user bytes, filled on release.
#pragma once

#include <cstdint>

#include "zt/core/status.h"

namespace zt::internal {

inline constexpr uint32_t kGuardedHeaderSize = 8;
inline constexpr char kGuardedLiveTag[4] = {'Z', 'T', 'a', 'l'};
inline constexpr char kGuardedFreeTag[4] = {'Z', 'T', 'd', 'l'};
inline constexpr uint8_t kGuardedFill = 0xF0;

// Allocates n >= 1 zeroed user bytes; on failure `out` is untouched.
// kStatusOverflow (0xC0000095) when n + 8 does not fit 32 bits, kStatusNoMemory (0xC0000017) when
// the heap refuses.
Status GuardedAllocBytes(uint32_t n, void** out) noexcept;

template <class T>
Status GuardedAlloc(uint32_t n, T** out) noexcept {
  void* p = nullptr;
  const Status s = GuardedAllocBytes(n, &p);
  if (s.ok()) *out = static_cast<T*>(p);
  return s;
}

// Releases the block whose user bytes start at p; null does nothing.
void GuardedFree(const void* p) noexcept;

// Size of a live block's user bytes.
uint32_t GuardedSize(const void* p) noexcept;

}  // namespace zt::internal
