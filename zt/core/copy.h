// Copies of short runs of bytes inline: the texts and values of records are mostly a few
// dozen bytes, where a call into the library's general copy costs more than the copy.
#pragma once

#include <cstdint>
#include <cstring>

namespace zt::internal {

// Copies n bytes between runs that do not overlap, in 16-byte pieces (the last one may
// overlap the one before it).
inline void CopyBytes(void* to, const void* from, uint32_t n) noexcept {
  auto* d = static_cast<uint8_t*>(to);
  const auto* s = static_cast<const uint8_t*>(from);
  if (n >= 16) {
    if (n > 256) {
      std::memcpy(d, s, n);
      return;
    }
    for (uint32_t i = 0; i + 16 < n; i += 16) std::memcpy(d + i, s + i, 16);
    std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(d, s, 2);
    std::memcpy(d + n - 2, s + n - 2, 2);
  } else if (n == 1) {
    *d = *s;
  }
}

// Copies n bytes, 4 to 8, between runs that do not overlap: the first four and the last
// four, which overlap where n is less than 8. No branch on n.
inline void CopyFourToEight(void* to, const void* from, uint32_t n) noexcept {
  uint32_t first;
  uint32_t last;
  std::memcpy(&first, from, 4);
  std::memcpy(&last, static_cast<const uint8_t*>(from) + n - 4, 4);
  std::memcpy(to, &first, 4);
  std::memcpy(static_cast<uint8_t*>(to) + n - 4, &last, 4);
}

// Copies n bytes, 1, 2 or 4 to 8, between runs that do not overlap.
inline void CopyOneToEight(void* to, const void* from, uint32_t n) noexcept {
  if (n >= 4) {
    CopyFourToEight(to, from, n);
  } else if (n == 2) {
    std::memcpy(to, from, 2);
  } else {
    *static_cast<uint8_t*>(to) = *static_cast<const uint8_t*>(from);
  }
}

}  // namespace zt::internal
