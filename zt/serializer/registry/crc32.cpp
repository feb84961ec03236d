// CRC-32/BZIP2 through ISA-L's non-reflected IEEE routine from 8 bytes on. Below 16 bytes
// the routine copies its input piece by piece to the stack and reads it back as a vector,
// which costs more than a whole 16-byte run; there the run is handed over as one 16-byte
// block instead (see ShortRun). Below 8 bytes a table step per byte is cheaper still.
#include "zt/serializer/registry/crc32.h"

#include <isa-l/crc.h>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zt {
namespace {

constexpr uint32_t kBlock = 16;

#if defined(__x86_64__)
// ISA-L's routines for processors with AVX-512 return with the upper parts of the vector
// registers in use (no vzeroupper). Until they are cleared, every vector instruction of
// code built for SSE alone (ours, the name hash's sixteen-character steps among it) pays a
// penalty on such processors: with that hash, a write by a copied type name took some 20 %
// longer than with the same hash built for AVX, whose encodings do not pay it. Clearing
// them takes a cycle; the processor's features are read as the process starts, before any
// static initialiser of ours.
[[gnu::target("avx")]] void ClearUpperVectors() noexcept { _mm256_zeroupper(); }

inline uint32_t IsalCrc(uint32_t seed, const unsigned char* p, uint64_t length) noexcept {
  const uint32_t crc = crc32_ieee(seed, p, length);
  if (__builtin_cpu_supports("avx")) ClearUpperVectors();
  return crc;
}
#else
inline uint32_t IsalCrc(uint32_t seed, const unsigned char* p, uint64_t length) noexcept {
  return crc32_ieee(seed, p, length);
}
#endif

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

uint64_t Load64(const unsigned char* p) noexcept {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The register after a run of 0 to 7 bytes: one table step per byte, cheaper there than
// any setup.
uint32_t Tiny(const unsigned char* p, uint32_t length, uint32_t crc) noexcept {
  for (uint32_t i = 0; i < length; ++i) crc = (crc << 8) ^ kTable[(crc >> 24) ^ p[i]];
  return crc;
}

// The register after a run of 8 to 15 bytes. The register is shifted in most significant
// byte first, so a start value R over bytes d gives what a start of 0 gives over d with R's
// bytes (big-endian) folded into its first four; and zero bytes before a run leave a zero
// register as it is. The run, so folded and preceded by 16 - length zero bytes, is one
// block that ISA-L takes on its fast path.
uint32_t ShortRun(const unsigned char* p, uint32_t length, uint32_t crc) noexcept {
  // The run as a little-endian 128-bit value (lo, hi), bytes past the run zero: hi holds
  // the top length - 8 bytes of the run's last eight.
  uint64_t lo = Load64(p);
  uint64_t hi = (Load64(p + length - 8) >> (8 * (15 - length))) >> 8;
  lo ^= __builtin_bswap32(crc);
  // Moved up by the 16 - length zero bytes before the run (1 to 8).
  const uint32_t shift = 8 * (kBlock - length);
  if (shift == 64) {
    hi = lo;
    lo = 0;
  } else {
    hi = (hi << shift) | (lo >> (64 - shift));
    lo <<= shift;
  }
  alignas(16) unsigned char block[kBlock];
#if defined(__SSE2__)
  // One store of the whole block, so that ISA-L's vector load of it is forwarded.
  _mm_store_si128(reinterpret_cast<__m128i*>(block),
                  _mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo)));
#else
  std::memcpy(block, &lo, 8);
  std::memcpy(block + 8, &hi, 8);
#endif
  // A zero register is seed ~0 in ISA-L's complemented form.
  return ~IsalCrc(0xFFFFFFFFu, block, kBlock);
}

}  // namespace

uint32_t internal::Crc32Update(const void* data, uint32_t length, uint32_t crc) noexcept {
  const auto* p = static_cast<const unsigned char*>(data);
  if (length < kBlock) return length < 8 ? Tiny(p, length, crc) : ShortRun(p, length, crc);
  // crc32_ieee complements its seed on entry and its result on exit; the register form
  // used here is the raw shift register, hence the two complements.
  return ~IsalCrc(~crc, p, length);
}

}  // namespace zt
