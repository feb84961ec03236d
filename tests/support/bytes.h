// Byte strings for tests: literal expectations, little-endian words, buffer contents.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "zt/core/binary_array.h"

namespace zt::test {

using Bytes = std::vector<uint8_t>;

// The content of a buffer (its size bytes, whatever the cursor).
inline Bytes Content(const ZtBinaryArray& b) {
  return b.size() == 0 ? Bytes{} : Bytes(b.data(), b.data() + b.size());
}

// 32-bit words, little-endian, one after the other.
inline Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes out;
  for (uint32_t w : words) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
  }
  return out;
}
inline Bytes U32(uint32_t v) { return Words({v}); }

// Whether the n bytes at p are all zero. The bytes may be those of an object already
// destroyed (a wipe test): the compiler must take them as written, not as dead storage.
inline bool IsZero(const void* p, size_t n) {
  asm volatile("" : : "r"(p) : "memory");
  const auto* b = static_cast<const uint8_t*>(p);
  return std::all_of(b, b + n, [](uint8_t v) { return v == 0; });
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace zt::test
