// Encodings of the framework's own value types: strings and byte buffers.
#pragma once

#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/core/secret_string.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/codecs/value_codec.h"

namespace zt {

// Bytes before the first zero code unit of the UTF-16LE text of `size` bytes at `p` (any
// alignment), or `size` when there is none. Sixteen bytes (eight code units) at a time
// where SSE2 is there, else four code units at a time: a lane is zero when subtracting one borrows
// into its top bit and the lane's own top bit was clear.
inline uint32_t TextLength(const uint8_t* p, uint32_t size) noexcept {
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

// A string: its UTF-16LE code units and one zero code unit, no length prefix. A read
// replaces the text whole (the buffer may stay).
struct WideStringCodec {
  static constexpr bool kReadReplaces = true;
  [[nodiscard]] static Status Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                    const ZTUString& value) {
    return AppendBytes(out, acc, value.c_str(), value.length() + 2u);
  }
  [[nodiscard]] static Status Read(const TypeRegistry&, ZtBinaryArray* in, ZTUString& value);
};

template <>
struct ValueCodec<ZTUString> : WideStringCodec {};
template <>
struct ValueCodec<ZTUPath> : WideStringCodec {};

// A secret: written as a string; read into a fresh buffer that the secret then takes.
template <>
struct ValueCodec<ZtSecretString> {
  static constexpr bool kReadReplaces = true;  // the text read, in a buffer of its own
  [[nodiscard]] static Status Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                    const ZtSecretString& value) {
    return AppendBytes(out, acc, value.c_str(), value.length() + 2u);
  }
  [[nodiscard]] static Status Read(const TypeRegistry& registry, ZtBinaryArray* in,
                                   ZtSecretString& value) {
    if (in == nullptr) return kStatusOk;
    ZTUString text;
    ZT_TRY(WideStringCodec::Read(registry, in, text));
    value.Take(std::move(text));
    return kStatusOk;
  }
};

// A byte buffer: u32 count, then the bytes. Its cursor does not travel.
template <>
struct ValueCodec<ZtBinaryArray> {
  [[nodiscard]] static Status Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                    const ZtBinaryArray& value);
  [[nodiscard]] static Status Read(const TypeRegistry&, ZtBinaryArray* in, ZtBinaryArray& value);
};

// SIDs: u32 length and the SID; SID lists: u32 count, u32 total bytes, each SID.
template <>
struct ValueCodec<TZtSID> {
  static constexpr bool kReadReplaces = true;  // a new SID, with its status, moved in
  [[nodiscard]] static Status Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                    const TZtSID& value) {
    return WriteValue(out, acc, &value);
  }
  [[nodiscard]] static Status Read(const TypeRegistry&, ZtBinaryArray* in, TZtSID& value) {
    return ReadValue(in, &value);
  }
};
template <>
struct ValueCodec<TZtSIDList> {
  [[nodiscard]] static Status Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                    const TZtSIDList& value) {
    return WriteValue(out, acc, &value);
  }
  [[nodiscard]] static Status Read(const TypeRegistry&, ZtBinaryArray* in, TZtSIDList& value) {
    return ReadValue(in, &value);
  }
};

}  // namespace zt
