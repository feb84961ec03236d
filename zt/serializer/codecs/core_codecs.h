// Encodings of the framework's own value types: strings and byte buffers. Like every value
// codec's, their Write and Read are the library's own (internal::SerializerAccess); a program
// writes and reads a value with WriteValue and ReadValue.
#pragma once

#include <cstdint>
#include <utility>

#include "zt/core/binary_array.h"
#include "zt/core/secret_string.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/codecs/value_codec.h"

namespace zt {

template <>
struct ValueCodec<ZtSecretString>;

// A string: its UTF-16LE code units and one zero code unit, no length prefix. A reader takes
// the text up to the first zero unit, so a text holding one is written as far as that unit
// and no further. A read replaces the text whole (the buffer may stay).
struct WideStringCodec {
  static constexpr bool kReadReplaces = true;

 private:
  friend class internal::SerializerAccess;
  friend struct ValueCodec<ZtSecretString>;  // a secret is read as a string
  [[nodiscard]] static Status Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                    const ZTUString& value) {
    return AppendBytes(out, acc, value.c_str(), value.LengthBeforeZero() + 2u);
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

 private:
  friend class internal::SerializerAccess;
  [[nodiscard]] static Status Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                    const ZtSecretString& value) {
    return AppendBytes(out, acc, value.c_str(), value.LengthBeforeZero() + 2u);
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
 private:
  friend class internal::SerializerAccess;
  [[nodiscard]] static Status Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                    const ZtBinaryArray& value);
  [[nodiscard]] static Status Read(const TypeRegistry&, ZtBinaryArray* in, ZtBinaryArray& value);
};

// SIDs: u32 length and the SID; SID lists: u32 count, u32 total bytes, each SID.
template <>
struct ValueCodec<TZtSID> {
  static constexpr bool kReadReplaces = true;  // a new SID, with its status, moved in

 private:
  friend class internal::SerializerAccess;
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
 private:
  friend class internal::SerializerAccess;
  [[nodiscard]] static Status Write(const TypeRegistry&, ZtBinaryArray* out, uint32_t* acc,
                                    const TZtSIDList& value) {
    return WriteValue(out, acc, &value);
  }
  [[nodiscard]] static Status Read(const TypeRegistry&, ZtBinaryArray* in, TZtSIDList& value) {
    return ReadValue(in, &value);
  }
};

}  // namespace zt
