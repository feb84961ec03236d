// Writing and reading records in tests, by type name or by C++ type: one argument order
// (bytes, then the record, then its type name) and the same checks everywhere. A write that
// fails is a test failure; a read that succeeds must consume the whole stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "support/bytes.h"
#include "support/wire_builder.h"
#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/core/status.h"
#include "zt/serializer/members/builder.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt::test {

// The top-level record of `record` written by its type name.
inline Bytes Write(const void* record, const char* type_name,
                   const TypeRegistry& registry = Registry()) {
  ZtBinaryArray out;
  EXPECT_EQ(registry.SerializeByName(record, &out, type_name), Status(kStatusOk)) << type_name;
  return Content(out);
}

// Reads one top-level record of the named type into `record`.
[[nodiscard]] inline Status Read(const Bytes& bytes, void* record, const char* type_name,
                                 const TypeRegistry& registry = Registry()) {
  Bytes copy = bytes;
  ZtBinaryArray in;
  in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
  const Status status = registry.DeserializeByName(record, &in, type_name);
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
[[nodiscard]] Status Read(const Bytes& bytes, T& record) {
  return Read(bytes, &record, RecordTraits<T>::kName);
}

// Every member takes its registered default.
template <RegisteredRecord T>
[[nodiscard]] Status Reset(T& record) {
  return ResetToDefaults(&record);
}

// The two roads to a record's defaults: a reset (`reset`), or a read of a
// stream that holds only `entries`, every member it lacks taking its default.
template <RegisteredRecord T>
[[nodiscard]] Status ResetOrRead(T& record, bool reset, const Bytes& entries = {}) {
  return reset ? Reset(record) : Read(Stream<T>(entries), record);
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

template <class V>
struct OneMember {
  V value{};
};

// The top-level record named `type_name` whose only member entry is `member` (declared
// `declared`) holding `value`: every other member of the real type is missing.
template <class V>
Bytes StreamWithOnly(const char* type_name, const char* member, const char* declared, V value) {
  return WriteLookAlike(OneMember<V>{value}, type_name, [&](RecordBuilder<OneMember<V>>& b) {
    b.Member(&OneMember<V>::value, member, declared);
  });
}

// The registered member `member` of the named type in the process registry, or null.
inline const ZtMemberInfo* FindMember(const char* type_name, const char* member) {
  const ZtStructRegBase* type = FindType(NameHash(type_name));
  if (type == nullptr) return nullptr;
  for (const ZtMemberInfo& m : type->members()) {
    if (std::string_view(m.name()) == member) return &m;
  }
  return nullptr;
}

// The bytes of a registered member of a record, found by name; null when there is none.
inline uint8_t* MemberAt(void* record, const char* type_name, const char* member) {
  const ZtMemberInfo* m = FindMember(type_name, member);
  return m == nullptr ? nullptr : m->In<uint8_t>(record);
}

// A 16-bit member's value, wherever it lies; 0xDEAD when there is no such member.
inline uint16_t U16Member(void* record, const char* type_name, const char* member) {
  const uint8_t* p = MemberAt(record, type_name, member);
  return p == nullptr ? 0xDEAD : internal::Load16LE(p);
}

}  // namespace zt::test
