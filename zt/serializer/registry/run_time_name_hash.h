// A name given at run time (a lookup by name): its NameHash and its comparison, eight
// characters a step.
#pragma once

#include <cstdint>
#include <cstring>

#include "zt/core/endian.h"
#include "zt/serializer/registry/name_hash.h"

namespace zt {

// The same value as NameHash(name). Over eight characters c0..c7 the two running sums move
// as a += c0 + ... + c7 and b += 8a + 8c0 + 7c1 + ... + 1c7 (a as it stood before them).
// While the eight bytes are ASCII their value sums are read from one 64-bit word: the even
// and the odd bytes spread into 16-bit lanes, each sum gathered into the top lane by one
// multiplication (no lane passes 16 bits). Any other byte, and the tail, go one at a time.
//
// `n` is the name's length (strlen(name)), for a caller that measured it already.
inline uint32_t NameHashAtRunTime(const char* name, size_t n) noexcept {
  uint32_t a = 0x6E8B;  // the sums' starting values, as in NameHashSums
  uint32_t b = 0x7EBC;
  size_t i = 0;
  for (; n - i >= 8; i += 8) {
    const uint64_t word = Load64LE(name + i);
    if ((word & 0x8080808080808080u) != 0) break;
    const uint64_t even = word & 0x00FF00FF00FF00FFu;        // c0, c2, c4, c6
    const uint64_t odd = (word >> 8) & 0x00FF00FF00FF00FFu;  // c1, c3, c5, c7
    const auto sum = static_cast<uint32_t>(((even + odd) * 0x0001000100010001u) >> 48);
    const auto weighted = static_cast<uint32_t>((even * 0x0008000600040002u) >> 48) +
                          static_cast<uint32_t>((odd * 0x0007000500030001u) >> 48);
    b += 8 * a + weighted;
    a += sum;
  }
  for (; i < n; ++i) {
    a += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(name[i])));
    b += a;
  }
  return a ^ ((b << 16) | (b >> 16));
}

// The same, measuring the name first.
inline uint32_t NameHashAtRunTime(const char* name) noexcept {
  return NameHashAtRunTime(name, std::strlen(name));
}

// Whether the `n` characters at `a` and at `b` are the same: eight at a time, the last eight
// overlapping those before them; under eight, two overlapping loads of four, two or one. Inline
// and without a call, as the name a lookup compares is short (a type name, some 10 to 40).
inline bool SameCharacters(const char* a, const char* b, size_t n) noexcept {
  if (n >= 8) {
    const size_t last = n - 8;
    for (size_t i = 0; i < last; i += 8) {
      if (Load64LE(a + i) != Load64LE(b + i)) return false;
    }
    return Load64LE(a + last) == Load64LE(b + last);
  }
  if (n >= 4) {
    return ((Load32LE(a) ^ Load32LE(b)) | (Load32LE(a + n - 4) ^ Load32LE(b + n - 4))) == 0;
  }
  if (n >= 2) {
    return ((Load16LE(a) ^ Load16LE(b)) | (Load16LE(a + n - 2) ^ Load16LE(b + n - 2))) == 0;
  }
  return n == 0 || a[0] == b[0];
}

}  // namespace zt
