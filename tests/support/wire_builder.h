// Wire bytes built by hand for tests: member entries, inner records, top-level records with
// their checksum, and walks over the entries of a written record.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"
#include "zt/core/endian.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/serializer/registry/record.h"

namespace zt::test {

// An inner record (a member entry, a struct record, an element): u32 length (header
// included), u32 tag, then the content.
inline Bytes Entry(uint32_t tag, const Bytes& content) {
  return Words({static_cast<uint32_t>(8 + content.size()), tag}) + content;
}
inline Bytes Entry(uint32_t tag, std::initializer_list<Bytes> parts) {
  Bytes content;
  for (const Bytes& p : parts) content = content + p;
  return Entry(tag, content);
}

// A member entry keyed by member name and declared type.
inline Bytes Member(std::string_view name, std::string_view declared, const Bytes& value) {
  return Entry(internal::MemberKey(name, declared), value);
}

// A struct record (tag 0) holding the given entries.
inline Bytes Struct(std::initializer_list<Bytes> entries) { return Entry(0, entries); }

// The top-level record of a type around a struct record: name hash, checksum, struct.
inline Bytes TopLevel(uint32_t type_hash, const Bytes& struct_record) {
  Bytes out = Words({type_hash, 0}) + struct_record;
  internal::Store32LE(out.data() + 4, Crc32(out.data(), static_cast<uint32_t>(out.size())));
  return out;
}
inline Bytes TopLevel(std::string_view type_name, const Bytes& struct_record) {
  return TopLevel(NameHash(type_name), struct_record);
}

// The top-level record of T's type name whose struct record holds the given member entries.
template <RegisteredRecord T>
Bytes Stream(const Bytes& entries) {
  return TopLevel(RecordTraits<T>::kName, Entry(0, entries));
}

// A top-level record of the named type whose struct record holds no member entries.
inline Bytes EmptyRecord(std::string_view type_name) { return TopLevel(type_name, Entry(0, {})); }

// Recomputes the checksum of a top-level record after its bytes were changed.
inline void Reseal(Bytes& record) {
  internal::Store32LE(record.data() + 4, 0);
  internal::Store32LE(record.data() + 4,
                      Crc32(record.data(), static_cast<uint32_t>(record.size())));
}

// UTF-16LE text with its terminating zero, as a string travels; the empty string is its zero.
inline Bytes Utf16z(std::u16string_view text) {
  Bytes out;
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.insert(out.end(), {0, 0});
  return out;
}
inline Bytes EmptyText() { return Utf16z(u""); }

// The common journal header with its default values, as an inner record with `tag` (the key
// of a record's `cmnFld` member, or 0 for a header on its own).
inline Bytes DefaultJournalHeader(uint32_t tag = internal::MemberKey("cmnFld",
                                                                     "TZTJournalCmnSerial")) {
  return Entry(
      tag,
      Member("recID", "__int64", Bytes(8, 0)) + Member("dateTime", "TZtLockDateTime", Bytes(7, 0)) +
          Member("mandatLevel", "DWORD", U32(0)) + Member("mandatMark", "DWORD", U32(0)) +
          Member("result", "NTSTATUS", U32(0)) + Member("clientName", "ZTUString", EmptyText()));
}

// The entry with `key` among the members of a written top-level record (header included),
// or nothing.
inline Bytes EntryOf(const Bytes& record, uint32_t key) {
  if (record.size() < 16) return {};
  const uint32_t end = 8 + internal::Load32LE(record.data() + 8);
  for (uint32_t at = 16; at + 8 <= end && at + 8 <= record.size();) {
    const uint32_t length = internal::Load32LE(record.data() + at);
    if (length < 8 || length > record.size() - at) break;
    if (internal::Load32LE(record.data() + at + 4) == key) {
      return Bytes(record.begin() + at, record.begin() + at + length);
    }
    at += length;
  }
  return {};
}

// A fixed-array member entry cut down to its first n element records (each an inner record
// with its own length).
inline Bytes FirstElements(const Bytes& entry, uint32_t n) {
  uint32_t at = 8;
  for (uint32_t i = 0; i < n && at + 4 <= entry.size(); ++i)
    at += internal::Load32LE(entry.data() + at);
  Bytes out(entry.begin(), entry.begin() + std::min<size_t>(at, entry.size()));
  internal::Store32LE(out.data(), static_cast<uint32_t>(out.size()));
  return out;
}

// One entry inside a struct record: where it starts, its length and its tag.
struct EntryAt {
  uint32_t offset;
  uint32_t length;
  uint32_t tag;
};

// The entries of the inner record that starts at `offset` of `bytes`.
inline std::vector<EntryAt> Entries(const Bytes& bytes, uint32_t offset) {
  std::vector<EntryAt> out;
  const uint32_t end = offset + internal::Load32LE(bytes.data() + offset);
  for (uint32_t at = offset + 8; at + 8 <= end;) {
    const uint32_t length = internal::Load32LE(bytes.data() + at);
    out.push_back({at, length, internal::Load32LE(bytes.data() + at + 4)});
    if (length < 8) break;
    at += length;
  }
  return out;
}

}  // namespace zt::test
