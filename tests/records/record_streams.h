// Streams for record tests: empty records, writing and reading by type name, and records
// written by a look-alike type that carries only some of the real type's members.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "registry/builder.h"
#include "registry/crc32.h"
#include "support/bytes.h"
#include "zt.h"

namespace zt::test {

// A top-level record of the named type whose struct record holds no member records.
inline Bytes EmptyRecord(const char* type_name) {
  Bytes b = Words({NameHash(type_name), 0, 8, 0});
  Store32LE(b.data() + 4, Crc32(b.data(), static_cast<uint32_t>(b.size())));
  return b;
}

// The top-level record of `record` written by its type name.
inline Bytes Write(const void* record, const char* type_name,
                   const TypeRegistry& registry = Registry()) {
  ZtBinaryArray out;
  EXPECT_EQ(registry.SerializeByName(record, &out, type_name), Status(kStatusOk)) << type_name;
  return Content(out);
}

// Reads one top-level record into `record` by its type name; the whole stream is consumed.
inline Status Read(const Bytes& bytes, void* record, const char* type_name) {
  Bytes copy = bytes;
  ZtBinaryArray in;
  in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
  const Status status = DeserializeByName(record, &in, type_name);
  if (status.ok()) {
    EXPECT_EQ(in.cursor(), copy.size()) << type_name;
  }
  return status;
}

// Writes `record` as it would travel under `type_name` if that type were R as `describe`
// declares it, with the nested types Nested... registered as the catalogue declares them.
template <class R, class... Nested, class Describe>
Bytes WriteLookAlike(const R& record, const char* type_name, Describe describe) {
  TypeRegistry registry;
  RegisterRecords<Nested...>(registry);
  registry.Register<R>(type_name, describe);
  return Write(&record, type_name, registry);
}

// All N characters of a fixed wide field, zeros included. Fields of byte-packed records may
// lie unaligned, so they move as bytes.
template <size_t N>
std::u16string WideField(const char16_t (&field)[N]) {
  std::u16string out(N, u'\0');
  std::memcpy(out.data(), field, sizeof(field));
  return out;
}

// Puts at most N characters of `text` into a fixed wide field, zero-padded.
template <size_t N>
void SetWideField(char16_t (&field)[N], std::u16string_view text) {
  char16_t value[N] = {};
  std::copy_n(text.begin(), std::min(text.size(), N), value);
  std::memcpy(field, value, sizeof(value));
}

// Appends a copy of `element` to an owning list.
template <class T>
Status AddCopy(ZtListZtNew<T>& list, const T& element) {
  return list.AppendCopy(&element);
}

}  // namespace zt::test
