// A name given at run time (a lookup by name): its NameHash and its comparison, sixteen or
// eight characters a step.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zt/core/endian.h"
#include "zt/serializer/registry/name_hash.h"

namespace zt::internal {
namespace run_time_name_hash {

// Over k characters c0..c(k-1) the two running sums move as a += c0 + ... + c(k-1) and
// b += ka + kc0 + (k-1)c1 + ... + 1c(k-1) (a as it stood before them). A step takes eight or
// sixteen characters with weights 8..1 or 16..1; the last step of a name takes the eight or
// sixteen that end it, those counted already masked to zero, so that the k kept ones, at the
// top, get the weights k..1.

// Eight ASCII characters of a little-endian word: the even and the odd bytes spread into
// 16-bit lanes, each sum gathered into the top lane by one multiplication (no lane passes 16
// bits).
inline void AddEight(uint64_t word, uint32_t k, uint32_t& a, uint32_t& b) noexcept {
  const uint64_t even = word & 0x00FF00FF00FF00FFu;        // c0, c2, c4, c6
  const uint64_t odd = (word >> 8) & 0x00FF00FF00FF00FFu;  // c1, c3, c5, c7
  const auto sum = static_cast<uint32_t>(((even + odd) * 0x0001000100010001u) >> 48);
  const auto weighted = static_cast<uint32_t>((even * 0x0008000600040002u) >> 48) +
                        static_cast<uint32_t>((odd * 0x0007000500030001u) >> 48);
  b += k * a + weighted;
  a += sum;
}

#if defined(__SSE2__)
// Sixteen characters of any byte values: each byte widened to 16 bits with its sign, the sum
// and the weighted sum gathered by multiply-adds of 16-bit lanes, then across the lanes.
inline void AddSixteen(__m128i v, uint32_t k, uint32_t& a, uint32_t& b) noexcept {
  const __m128i sign = _mm_cmpgt_epi8(_mm_setzero_si128(), v);
  const __m128i first = _mm_unpacklo_epi8(v, sign);  // c0..c7
  const __m128i last = _mm_unpackhi_epi8(v, sign);   // c8..c15
  const __m128i weighted =
      _mm_add_epi32(_mm_madd_epi16(first, _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9)),
                    _mm_madd_epi16(last, _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1)));
  const __m128i sum = _mm_madd_epi16(_mm_add_epi16(first, last), _mm_set1_epi16(1));
  // {w0 + w2, s0 + s2, w1 + w3, s1 + s3}, then the weighted sum in lane 0, the sum in 1.
  __m128i both =
      _mm_add_epi32(_mm_unpacklo_epi32(weighted, sum), _mm_unpackhi_epi32(weighted, sum));
  both = _mm_add_epi32(both, _mm_shuffle_epi32(both, _MM_SHUFFLE(1, 0, 3, 2)));
  b += k * a + static_cast<uint32_t>(_mm_cvtsi128_si32(both));
  a += static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(both, 4)));
}

// Sixteen bytes from kKeepLast + k keep the last k of sixteen characters (k 0..16).
inline constexpr unsigned char kKeepLast[32] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
#endif

}  // namespace run_time_name_hash

// The same value as NameHash(name). A name of sixteen characters or more goes sixteen a step
// where SSE2 is there; else eight a step while they are ASCII, and from the first eight that
// are not (or for a name under eight characters) one at a time.
// `n` is the name's length (strlen(name)), for a caller that measured it already.
[[gnu::always_inline]] inline uint32_t NameHashAtRunTime(const char* name, size_t n) noexcept {
  using namespace run_time_name_hash;
  uint32_t a = 0x6E8B;  // the sums' starting values, as in NameHashSums
  uint32_t b = 0x7EBC;
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    for (; n - i > 16; i += 16) {
      AddSixteen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(name + i)), 16, a, b);
    }
    const auto k = static_cast<uint32_t>(n - i);  // 1..16
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeepLast + k));
    const __m128i end = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name + n - 16));
    AddSixteen(_mm_and_si128(end, keep), k, a, b);
    return a ^ ((b << 16) | (b >> 16));
  }
#endif
  if (n >= 8) {
    for (; n - i > 8; i += 8) {
      const uint64_t word = Load64LE(name + i);
      if ((word & 0x8080808080808080u) != 0) break;
      AddEight(word, 8, a, b);
    }
    if (n - i <= 8) {
      const auto k = static_cast<uint32_t>(n - i);  // 1..8
      const uint64_t end = Load64LE(name + n - 8) & (~uint64_t{0} << (8 * (8 - k)));
      if ((end & 0x8080808080808080u) == 0) {
        AddEight(end, k, a, b);
        i = n;
      }
    }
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

// Whether the `n` characters at `a` and at `b` are the same: sixteen at a time where SSE2 is
// there, else eight, the last piece overlapping those before it; under that, two overlapping
// loads of eight, four, two or one. Inline and without a call, as the name a lookup compares
// is short (a type name, some 10 to 40).
[[gnu::always_inline]] inline bool SameCharacters(const char* a, const char* b, size_t n) noexcept {
#if defined(__SSE2__)
  if (n >= 16) {
    const auto differ = [&](size_t at) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
      return _mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) != 0xFFFF;
    };
    for (size_t i = 0; i + 16 < n; i += 16) {
      if (differ(i)) return false;
    }
    return !differ(n - 16);
  }
#endif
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

}  // namespace zt::internal
