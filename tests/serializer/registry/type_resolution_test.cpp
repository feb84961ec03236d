// How a record type is resolved where it is written and read: a type whose base is a
// placeholder is refused wherever it is met.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "support/bytes.h"
#include "support/plans.h"
#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/serializer/members/builder.h"

namespace zt {

// A type registered before its base, and holders that nest it, list it and keep an array of it.
struct RsPlainBase {
  uint32_t b = 0;
};
struct RsEarly : RsPlainBase {
  uint32_t d = 0;
};
struct RsEarlyNested {
  RsEarly nested;
};
struct RsEarlyList {
  ZtListZtNew<RsEarly> list;
};
struct RsEarlyArray {
  ZtArray<RsEarly> array;
};

ZT_RECORD_TYPE(RsPlainBase);
ZT_RECORD_TYPE(RsEarly);
ZT_RECORD_TYPE(RsEarlyNested);
ZT_RECORD_TYPE(RsEarlyList);
ZT_RECORD_TYPE(RsEarlyArray);

ZT_DESCRIBE(RsPlainBase) { ZT_MEMBER(b, "DWORD", 11); }
ZT_DESCRIBE(RsEarly) {
  ZT_MEMBER(d, "DWORD", 12);
  ZT_BASE(RsPlainBase);
}
ZT_DESCRIBE(RsEarlyNested) { ZT_MEMBER(nested, "RsEarly"); }
ZT_DESCRIBE(RsEarlyList) { ZT_MEMBER(list, "ZtListZtNew<RsEarly>"); }
ZT_DESCRIBE(RsEarlyArray) { ZT_MEMBER(array, "ZtArray<RsEarly>"); }

namespace {

using test::Bytes;
using test::Content;

// Writes `record` by its type after the bytes `prefix`; `out` is what the buffer then holds.
template <class T>
Status WriteAfter(const TypeRegistry& registry, const T& record, const Bytes& prefix, Bytes* out) {
  ZtBinaryArray buffer;
  EXPECT_EQ(buffer.AssignBytes(prefix.data(), static_cast<uint32_t>(prefix.size())),
            Status(kStatusOk));
  buffer.SetCursor(buffer.size());
  const Status status = registry.Serialize(record, &buffer);
  *out = Content(buffer);
  return status;
}

// Reads `record` by its type from `bytes`.
template <class T>
Status ReadFrom(const TypeRegistry& registry, Bytes bytes, T* record) {
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return registry.Deserialize(record, &in);
}

// T, which is RsEarly or meets it, written and read where RsEarly was registered before its
// base: every write gives 0xC000003F and leaves the buffer as it was, and every read of what a
// registry holding the base first writes gives 0xC000003F.
template <class T>
void ExpectRefusedWithAPlaceholderBase(const T& record) {
  TypeRegistry sound;
  sound.Register<RsPlainBase>();
  sound.Register<RsEarly>();
  TypeRegistry early;
  early.Register<RsEarly>();
  early.Register<RsPlainBase>();
  if constexpr (!std::is_same_v<T, RsEarly>) {
    sound.Register<T>();
    early.Register<T>();
  }
  ASSERT_TRUE(early.HasBasePlaceholders());
  Bytes bytes;
  ASSERT_EQ(WriteAfter(sound, record, {}, &bytes), Status(kStatusOk));
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    const test::UsingPlans using_plans(plans);
    const Bytes prefix = {9, 8, 7};
    Bytes out;
    EXPECT_EQ(WriteAfter(early, record, prefix, &out), Status(kStatusBadData));
    EXPECT_EQ(out, prefix);
    ZtBinaryArray by_name;
    EXPECT_EQ(early.SerializeByName(&record, &by_name, RecordTraits<T>::kName),
              Status(kStatusBadData));
    EXPECT_EQ(by_name.size(), 0u);
    ZtBinaryArray value;  // on its own, through its value codec
    EXPECT_EQ(WriteValue(early, &value, nullptr, record), Status(kStatusBadData));
    T back;
    EXPECT_EQ(ReadFrom(early, bytes, &back), Status(kStatusBadData));
  }
}

TEST(PlaceholderBase, EveryWriteAndReadOfItsTypeIsRefused) {
  RsEarly record;
  record.b = 1;
  record.d = 2;
  {
    SCOPED_TRACE("top-level");
    ExpectRefusedWithAPlaceholderBase(record);
    TypeRegistry early;
    early.Register<RsEarly>();
    RsEarly reset;
    EXPECT_EQ(early.ResetToDefaults(&reset), Status(kStatusBadData));
    EXPECT_EQ(early.DeserializeByName(&reset, nullptr, "RsEarly"), Status(kStatusBadData));
  }
  {
    SCOPED_TRACE("nested");
    RsEarlyNested nested;
    nested.nested = record;
    ExpectRefusedWithAPlaceholderBase(nested);
  }
  {
    SCOPED_TRACE("in a pointer list");
    RsEarlyList listed;
    ASSERT_EQ(listed.list.AppendCopy(&record), Status(kStatusOk));
    ExpectRefusedWithAPlaceholderBase(listed);
  }
  {
    SCOPED_TRACE("in an array");
    RsEarlyArray arrayed;
    ASSERT_EQ(arrayed.array.Append(record), Status(kStatusOk));
    ExpectRefusedWithAPlaceholderBase(arrayed);
  }
}

// A placeholder filled later (AddBaseStruct) makes the type whole again.
TEST(PlaceholderBase, AFilledPlaceholderWritesAndReadsAsABaseRegisteredFirst) {
  TypeRegistry sound;
  sound.Register<RsPlainBase>();
  sound.Register<RsEarly>();
  TypeRegistry early;
  ZtStructRegBase& derived = early.Register<RsEarly>();
  const ZtStructRegBase& base = early.Register<RsPlainBase>();
  derived.AddBaseStruct(ZtStructInfo{0, &base});
  ASSERT_FALSE(early.HasBasePlaceholders());

  RsEarly record;
  record.b = 3;
  record.d = 4;
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    const test::UsingPlans using_plans(plans);
    Bytes expected, written;
    ASSERT_EQ(WriteAfter(sound, record, {}, &expected), Status(kStatusOk));
    ASSERT_EQ(WriteAfter(early, record, {}, &written), Status(kStatusOk));
    EXPECT_EQ(written, expected);
    RsEarly back;
    ASSERT_EQ(ReadFrom(early, written, &back), Status(kStatusOk));
    EXPECT_EQ(back.b, 3u);
    EXPECT_EQ(back.d, 4u);
  }
}

}  // namespace
}  // namespace zt
