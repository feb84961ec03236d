// Streams of a registered record type that carry only some of its members.
#pragma once

#include <gtest/gtest.h>

#include "core/binary_array.h"
#include "serializer/members/builder.h"
#include "serializer/registry/type_registry.h"
#include "support/bytes.h"

namespace zt::test {

template <class V>
struct OneMember {
  V value{};
};

// The serialized form of a record named `type` whose only member record is `member`
// (declared `declared`) holding `value`: every other member of the real type is missing.
template <class V>
Bytes StreamWithOnly(const char* type, const char* member, const char* declared, V value) {
  TypeRegistry local;
  local.Register<OneMember<V>>(type, [&](RecordBuilder<OneMember<V>>& b) {
    b.Member(&OneMember<V>::value, member, declared);
  });
  const OneMember<V> record{value};
  ZtBinaryArray out;
  EXPECT_EQ(local.SerializeByName(&record, &out, type), Status(kStatusOk));
  return Content(out);
}

// Reads `record` as `type` from `bytes` through the process registry.
template <class R>
Status ReadFrom(Bytes bytes, R* record, const char* type) {
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return DeserializeByName(record, &in, type);
}

}  // namespace zt::test
