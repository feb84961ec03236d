// Encodings of the framework's own value types.
#include "registry/core_codecs.h"

#include "core/endian.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zt {

// Sixteen bytes (eight code units) at a time where SSE2 is there, else four code units at
// a time: a lane is zero when subtracting one borrows into its top bit and the lane's own
// top bit was clear.
uint32_t TextLength(const uint8_t* p, uint32_t size) noexcept {
  uint32_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, zero));
    if (mask != 0) return i + static_cast<uint32_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  constexpr uint64_t kOnes = 0x0001000100010001ull;
  constexpr uint64_t kTops = 0x8000800080008000ull;
  for (; i + 8 <= size; i += 8) {
    const uint64_t v = Load64LE(p + i);
    if (((v - kOnes) & ~v & kTops) != 0) break;
  }
  for (; i + 2 <= size; i += 2) {
    if (p[i] == 0 && p[i + 1] == 0) return i;
  }
  return size;
}

Status WideStringCodec::Read(const TypeRegistry&, ZtBinaryArray* in, ZTUString& value) {
  if (in == nullptr) return kStatusOk;
  const uint32_t remaining = in->Remaining();
  if (remaining < 2) return kStatusBadData;
  const uint8_t* p = in->data() + in->cursor();
  const uint32_t length = TextLength(p, remaining);  // bytes before the terminating zero
  if (length + 2 > remaining) return kStatusBadData;
  ZT_TRY(value.Assign(reinterpret_cast<const char16_t*>(p), length));
  in->Advance(length + 2);
  return kStatusOk;
}

Status ValueCodec<ZtBinaryArray>::Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                        const ZtBinaryArray& value) {
  const uint32_t n = value.size();
  if (acc != nullptr) *acc += 4 + n;
  if (out == nullptr) return kStatusOk;
  ZT_TRY(out->Grow(4 + n));
  uint8_t* p = out->data() + out->cursor();
  Store32LE(p, n);
  if (n != 0) std::memcpy(p + 4, value.data(), n);
  out->Advance(4 + n);
  return kStatusOk;
}

Status ValueCodec<ZtBinaryArray>::Read(const TypeRegistry&, ZtBinaryArray* in,
                                       ZtBinaryArray& value) {
  if (in == nullptr) return kStatusOk;
  const uint32_t remaining = in->Remaining();
  if (remaining < 4) return kStatusBadData;
  const uint8_t* p = in->data() + in->cursor();
  const uint32_t n = Load32LE(p);
  if (n > remaining - 4) return kStatusBadData;
  ZT_TRY(value.AssignBytes(p + 4, n));
  in->Advance(4 + n);
  return kStatusOk;
}

}  // namespace zt
