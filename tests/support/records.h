// Registered records in tests: writing and reading them by their type names, and the entries
// of a written record.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/binary_array.h"
#include "core/endian.h"
#include "registry/type_registry.h"
#include "support/bytes.h"

namespace zt::test {

template <RegisteredRecord T>
Bytes Write(const T& record) {
  ZtBinaryArray out;
  EXPECT_EQ(SerializeByName(&record, &out, RecordTraits<T>::kName), Status(kStatusOk));
  return Content(out);
}

// Reads `bytes` as one top-level record of T; `cursor`, when given, receives where it stopped.
template <RegisteredRecord T>
Status Read(T& record, Bytes bytes, uint32_t* cursor = nullptr) {
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  const Status status = DeserializeByName(&record, &in, RecordTraits<T>::kName);
  if (cursor != nullptr) *cursor = in.cursor();
  return status;
}

// Every member takes its default, as a record reset by its type name.
template <RegisteredRecord T>
Status Reset(T& record) {
  return DeserializeByName(&record, nullptr, RecordTraits<T>::kName);
}

// A top-level record of T's name around the given entries.
template <RegisteredRecord T>
Bytes Stream(const Bytes& entries) {
  return TopLevel(NameHash(RecordTraits<T>::kName), entries);
}

// UTF-16LE text with its terminating zero, as a string travels.
inline Bytes Text(std::u16string_view text) {
  Bytes out;
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// Every character of a fixed character field, read as bytes: the field may lie unaligned in
// a byte-packed record.
template <class C, size_t N>
std::u16string FieldChars(const C (&field)[N]) {
  static_assert(sizeof(C) == 2);
  std::u16string chars(N, u'\0');
  std::memcpy(chars.data(), field, sizeof(field));
  return chars;
}

// The text of a fixed character field: up to its first zero, or all of it.
template <class C, size_t N>
std::u16string FieldText(const C (&field)[N]) {
  std::u16string chars = FieldChars(field);
  return chars.substr(0, chars.find(u'\0'));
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

}  // namespace zt::test
