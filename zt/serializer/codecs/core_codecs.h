// Encodings of the framework's own value types: strings, byte buffers and SIDs.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "zt/core/binary_array.h"
#include "zt/core/copy.h"
#include "zt/core/endian.h"
#include "zt/core/secret_string.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/codecs/value_codec.h"

namespace zt::internal {

// A string: its UTF-16LE code units and one zero code unit, no length prefix. A reader takes
// the text up to the first zero unit, so a text holding one is written as far as that unit
// and no further. A read replaces the text whole (the buffer may stay).
struct WideStringCodec {
  static constexpr bool kReadReplaces = true;
  // The bytes of the zero code unit that ends every string, as it ends the text in a
  // string's buffer: all an empty string's encoding.
  static constexpr uint32_t kTerminatorSize = ZTUString::kTerminatorSize;

  // The size of the encoding of a string or a secret (the writers here and the per-type
  // plans), and that encoding of `size` stored at `p`, where there is room for it (the plans).
  template <class Text>
  static uint32_t EncodedSize(const Text& value) {
    return value.LengthBeforeZero() + kTerminatorSize;
  }
  template <class Text>
  static uint8_t* Store(uint8_t* p, const Text& value, uint32_t size) {
    CopyBytes(p, value.c_str(), size);
    return p + size;
  }

  [[nodiscard]] static Status Write(const ZTUString& value, ZtBinaryArray* out, uint32_t* acc,
                                    Reach, Room) {
    return AppendBytes(out, acc, value.c_str(), EncodedSize(value));
  }
  [[nodiscard]] static Status Read(ZTUString& value, ZtBinaryArray* in, Reach);
};

template <>
struct ValueCodec<ZTUString> : WideStringCodec {};
template <>
struct ValueCodec<ZTUPath> : WideStringCodec {};

// A secret: written as a string; read into a fresh buffer that the secret then takes.
template <>
struct ValueCodec<ZtSecretString> {
  static constexpr bool kReadReplaces = true;  // the text read, in a buffer of its own

  [[nodiscard]] static Status Write(const ZtSecretString& value, ZtBinaryArray* out, uint32_t* acc,
                                    Reach, Room) {
    return AppendBytes(out, acc, value.c_str(), WideStringCodec::EncodedSize(value));
  }
  [[nodiscard]] static Status Read(ZtSecretString& value, ZtBinaryArray* in, Reach reach) {
    if (in == nullptr) return kStatusOk;
    ZTUString text;
    ZT_TRY(WideStringCodec::Read(text, in, reach));
    value.Take(std::move(text));
    return kStatusOk;
  }
};

// A byte buffer: u32 count, then the bytes. Its cursor does not travel.
template <>
struct ValueCodec<ZtBinaryArray> {
  // The size of the u32 count that comes before the bytes.
  static constexpr uint32_t kCountSize = kLengthPrefixSize;

  // The size of the encoding, and the encoding of that `size` stored at `p`, where there is
  // room for it (the writer below and the per-type plans). The writer takes the size before
  // it makes room: the value may be the very buffer written to, grown since. The plans take
  // it when they measure and again when they emit: the buffer a record is written to never
  // lies in the record (WriteRecord).
  static uint64_t EncodedSize(const ZtBinaryArray& value) {
    return uint64_t{kCountSize} + value.size();
  }
  static uint8_t* Store(uint8_t* p, const ZtBinaryArray& value, uint64_t size) {
    const auto count = static_cast<uint32_t>(size - kCountSize);
    Store32LE(p, count);
    if (count != 0) std::memcpy(p + kCountSize, value.data(), count);
    return p + size;
  }

  [[nodiscard]] static Status Write(const ZtBinaryArray& value, ZtBinaryArray* out, uint32_t* acc,
                                    Reach, Room);
  [[nodiscard]] static Status Read(ZtBinaryArray& value, ZtBinaryArray* in, Reach);
};

// SIDs: u32 length and the SID; SID lists: u32 count, u32 total bytes, each SID.
template <>
struct ValueCodec<TZtSID> {
  static constexpr bool kReadReplaces = true;  // a new SID, with its status, moved in

  [[nodiscard]] static Status Write(const TZtSID& value, ZtBinaryArray* out, uint32_t* acc, Reach,
                                    Room) {
    return WriteSid(out, acc, &value);
  }
  [[nodiscard]] static Status Read(TZtSID& value, ZtBinaryArray* in, Reach) {
    return ReadSid(in, &value);
  }
};
template <>
struct ValueCodec<TZtSIDList> {
  [[nodiscard]] static Status Write(const TZtSIDList& value, ZtBinaryArray* out, uint32_t* acc,
                                    Reach, Room) {
    return WriteSidList(out, acc, &value);
  }
  [[nodiscard]] static Status Read(TZtSIDList& value, ZtBinaryArray* in, Reach) {
    return ReadSidList(in, &value);
  }
};

}  // namespace zt::internal

namespace zt {

// A SID or a SID list passed by address: the same WriteValue and ReadValue as by reference,
// on the process-wide registry. No value gives kStatusInvalidParameter (0xC000000D) before
// anything else.
[[nodiscard]] inline Status WriteValue(ZtBinaryArray* out, uint32_t* acc, const TZtSID* value) {
  return value != nullptr ? WriteValue(out, acc, *value) : Status(kStatusInvalidParameter);
}
[[nodiscard]] inline Status ReadValue(ZtBinaryArray* in, TZtSID* value) {
  return value != nullptr ? ReadValue(in, *value) : Status(kStatusInvalidParameter);
}
[[nodiscard]] inline Status WriteValue(ZtBinaryArray* out, uint32_t* acc, const TZtSIDList* list) {
  return list != nullptr ? WriteValue(out, acc, *list) : Status(kStatusInvalidParameter);
}
[[nodiscard]] inline Status ReadValue(ZtBinaryArray* in, TZtSIDList* list) {
  return list != nullptr ? ReadValue(in, *list) : Status(kStatusInvalidParameter);
}

}  // namespace zt
