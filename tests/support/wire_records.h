// Hand-built wire records for tests: member entries, struct records, top-level records, and
// a walk over the entries of a struct record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/binary_array.h"
#include "core/endian.h"
#include "serializer/registry/crc32.h"
#include "serializer/registry/type_registry.h"
#include "support/bytes.h"

namespace zt::test {

// A member entry or struct record: {u32 length, u32 tag} and the content.
inline Bytes Entry(uint32_t tag, const Bytes& content) {
  return Words({static_cast<uint32_t>(8 + content.size()), tag}) + content;
}
inline Bytes Entry(uint32_t tag, std::initializer_list<Bytes> parts) {
  Bytes content;
  for (const Bytes& p : parts) content = content + p;
  return Entry(tag, content);
}

// A top-level record of the named type around one struct record with tag 0.
inline Bytes TopRecord(std::string_view type_name, const Bytes& struct_record) {
  Bytes out = Words({NameHash(type_name), 0}) + struct_record;
  Store32LE(out.data() + 4, Crc32(out.data(), static_cast<uint32_t>(out.size())));
  return out;
}

// Recomputes the checksum of a top-level record after its bytes were changed.
inline void Reseal(Bytes& record) {
  Store32LE(record.data() + 4, 0);
  Store32LE(record.data() + 4, Crc32(record.data(), static_cast<uint32_t>(record.size())));
}

// Reads `bytes` as one record of the named type from `registry`.
inline Status ReadRecord(const TypeRegistry& registry, Bytes bytes, void* record,
                         const char* type_name) {
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return registry.DeserializeByName(record, &in, type_name);
}

// One entry inside a struct record: where it starts, its length and its tag.
struct EntryAt {
  uint32_t offset;
  uint32_t length;
  uint32_t tag;
};

// The entries of the struct record that starts at `offset` of `bytes`.
inline std::vector<EntryAt> Entries(const Bytes& bytes, uint32_t offset) {
  std::vector<EntryAt> out;
  const uint32_t end = offset + Load32LE(bytes.data() + offset);
  for (uint32_t at = offset + 8; at + 8 <= end;) {
    const uint32_t length = Load32LE(bytes.data() + at);
    out.push_back({at, length, Load32LE(bytes.data() + at + 4)});
    if (length < 8) break;
    at += length;
  }
  return out;
}

}  // namespace zt::test
