// Streams for record tests: empty records, writing and reading by type name, and records
// written by a look-alike type that carries only some of the real type's members.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "records/policy/identity.h"
#include "serializer/members/builder.h"
#include "serializer/registry/crc32.h"
#include "support/bytes.h"
#include "zt.h"

namespace zt::test {

// A top-level record of the named type whose struct record holds the given member entries.
inline Bytes RecordOf(const char* type_name, const Bytes& entries) {
  Bytes b = Words({NameHash(type_name), 0, static_cast<uint32_t>(8 + entries.size()), 0});
  b.insert(b.end(), entries.begin(), entries.end());
  Store32LE(b.data() + 4, Crc32(b.data(), static_cast<uint32_t>(b.size())));
  return b;
}

// A top-level record of the named type whose struct record holds no member records.
inline Bytes EmptyRecord(const char* type_name) { return RecordOf(type_name, {}); }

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

// The same by the record's own type name.
template <RegisteredRecord T>
Bytes Write(const T& record) {
  return Write(&record, RecordTraits<T>::kName);
}
template <RegisteredRecord T>
Status Read(const Bytes& bytes, T& record) {
  return Read(bytes, &record, RecordTraits<T>::kName);
}
// Every member takes its default, as a record reset by its type name.
template <RegisteredRecord T>
Status Reset(T& record) {
  return DeserializeByName(&record, nullptr, RecordTraits<T>::kName);
}
// A top-level record of T's type name around the given member entries.
template <RegisteredRecord T>
Bytes Stream(const Bytes& entries) {
  return RecordOf(RecordTraits<T>::kName, entries);
}

// The entry with `key` among the members of a written top-level record (header included),
// or nothing.
inline Bytes EntryOf(const Bytes& record, uint32_t key) {
  if (record.size() < 16) return {};
  const uint32_t end = 8 + Load32LE(record.data() + 8);
  for (uint32_t at = 16; at + 8 <= end && at + 8 <= record.size();) {
    const uint32_t length = Load32LE(record.data() + at);
    if (length < 8 || at + length > record.size()) break;
    if (Load32LE(record.data() + at + 4) == key) {
      return Bytes(record.begin() + at, record.begin() + at + length);
    }
    at += length;
  }
  return {};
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

// A fixed-array member entry cut down to its first n element records (each an inner record
// with its own length).
inline Bytes FirstElements(const Bytes& entry, uint32_t n) {
  uint32_t at = 8;
  for (uint32_t i = 0; i < n && at + 4 <= entry.size(); ++i) at += Load32LE(entry.data() + at);
  Bytes out(entry.begin(), entry.begin() + std::min<size_t>(at, entry.size()));
  Store32LE(out.data(), static_cast<uint32_t>(out.size()));
  return out;
}

// All N characters of a fixed wide field, zeros included. Fields of byte-packed records may
// lie unaligned, so they move as bytes.
template <size_t N>
std::u16string WideField(const char16_t (&field)[N]) {
  std::u16string out(N, u'\0');
  std::memcpy(out.data(), field, sizeof(field));
  return out;
}

// The text of a fixed wide field: up to its first zero, or all of it.
template <size_t N>
std::u16string WideText(const char16_t (&field)[N]) {
  std::u16string chars = WideField(field);
  return chars.substr(0, chars.find(u'\0'));
}

// All characters of the carrier type of a hardware identifier, wherever the identifier lies
// (inside byte-packed records it may be unaligned).
inline std::u16string CarrierType(const TZtHwId& id) {
  std::u16string chars(TZtHwId::kCarrierChars, u'\0');
  std::memcpy(chars.data(), reinterpret_cast<const char*>(&id) + offsetof(TZtHwId, theCarrierType),
              sizeof(id.theCarrierType));
  return chars;
}

// UTF-16LE text with its terminating zero, as a string travels.
inline Bytes Utf16z(std::u16string_view text) {
  Bytes out;
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.insert(out.end(), {0, 0});
  return out;
}

// Sets `chars` characters at `field` to c, wherever the field lies.
inline void FillChars(void* field, size_t chars, char16_t c) {
  for (size_t i = 0; i < chars; ++i) std::memcpy(static_cast<char16_t*>(field) + i, &c, 2);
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
