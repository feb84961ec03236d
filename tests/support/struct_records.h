// Hand-built records for tests: member entries, struct records, checksummed top-level records.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/binary_array.h"
#include "core/endian.h"
#include "core/status.h"
#include "serializer/registry/crc32.h"
#include "serializer/registry/name_hash.h"
#include "serializer/registry/record.h"
#include "serializer/registry/type_registry.h"
#include "tests/support/bytes.h"

namespace zt::test {

// An inner record: u32 length (header included), u32 tag, then the bytes.
inline Bytes Entry(uint32_t tag, const Bytes& value) {
  return U32(8 + value.size()) + U32(tag) + value;
}

// The empty string as it travels.
inline Bytes EmptyText() { return Bytes{0, 0}; }

// A member entry keyed by member name and declared type.
inline Bytes Member(std::string_view name, std::string_view type, const Bytes& value) {
  return Entry(MemberKey(name, type), value);
}

// A struct record with tag 0 holding the given entries.
inline Bytes Struct(std::initializer_list<Bytes> entries) {
  Bytes body;
  for (const Bytes& e : entries) body = body + e;
  return Entry(0, body);
}

// The top-level record of the named type around a struct record: hash, checksum, struct.
inline Bytes TopLevel(std::string_view type_name, const Bytes& struct_record) {
  Bytes out = U32(NameHash(type_name)) + U32(0) + struct_record;
  Store32LE(out.data() + 4, Crc32(out.data(), static_cast<uint32_t>(out.size())));
  return out;
}

// The common journal header with its default values, as an inner record with `tag` (the key
// of a record's `cmnFld` member, or 0 for a header on its own).
inline Bytes DefaultJournalHeader(uint32_t tag = MemberKey("cmnFld", "TZTJournalCmnSerial")) {
  return Entry(
      tag,
      Member("recID", "__int64", Bytes(8, 0)) + Member("dateTime", "TZtLockDateTime", Bytes(7, 0)) +
          Member("mandatLevel", "DWORD", U32(0)) + Member("mandatMark", "DWORD", U32(0)) +
          Member("result", "NTSTATUS", U32(0)) + Member("clientName", "ZTUString", EmptyText()));
}

// Writes a record by its type name; the bytes, or nothing when writing fails.
inline Bytes Write(const void* record, const char* type_name) {
  ZtBinaryArray out;
  if (SerializeByName(record, &out, type_name).failed()) return {};
  return Content(out);
}

// Reads a record by its type name from the bytes.
[[nodiscard]] inline Status Read(void* record, const char* type_name, Bytes bytes) {
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return DeserializeByName(record, &in, type_name);
}

// The bytes of a registered member of a record, found by name; null when there is none.
inline uint8_t* MemberAt(void* record, const char* type_name, const char* member) {
  const ZtStructRegBase* type = FindType(NameHash(type_name));
  if (type == nullptr) return nullptr;
  for (const ZtMemberInfo& m : type->members()) {
    if (std::string_view(m.name()) == member) return m.In<uint8_t>(record);
  }
  return nullptr;
}

// A 16-bit member's value, wherever it lies; 0xDEAD when there is no such member.
inline uint16_t U16Member(void* record, const char* type_name, const char* member) {
  const uint8_t* p = MemberAt(record, type_name, member);
  return p == nullptr ? 0xDEAD : Load16LE(p);
}

}  // namespace zt::test
