#include "zt/serializer/registry/type_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/bytes.h"
#include "support/hash_twin.h"
#include "zt/core/binary_array.h"
#include "zt/serializer/elements/record_defaults.h"
#include "zt/serializer/members/builder.h"

namespace zt {

struct RegBase {
  uint32_t x = 0;
};
struct RegDerived : RegBase {
  uint32_t y = 0;
};
ZT_RECORD_TYPE(RegBase);
ZT_RECORD_TYPE(RegDerived);
ZT_DESCRIBE(RegBase) { ZT_MEMBER(x, "DWORD", 1); }
ZT_DESCRIBE(RegDerived) {
  ZT_MEMBER(y, "DWORD", 2);
  ZT_BASE(RegBase);
}

namespace {

TEST(TypeRegistry, LookupsAndTheFirstOfTwoEqualNames) {
  TypeRegistry reg;
  EXPECT_EQ(reg.FindType(NameHash("abc")), nullptr);
  const ZtStructRegBase& first = reg.AddType("abc");
  const ZtStructRegBase& second = reg.AddType("abc");
  EXPECT_EQ(TypeRegistry::Bucket(0xCCA76FB0), 236u);
  ASSERT_EQ(reg.bucket(236).size(), 2u);
  EXPECT_EQ(reg.bucket(236)[1], &second);
  EXPECT_EQ(reg.FindType("abc"), &first);
  EXPECT_EQ(reg.FindType("nothing"), nullptr);
  EXPECT_EQ(reg.FindType("abc"), &first);
  EXPECT_EQ(reg.FindTypeOf<RegBase>(), nullptr);
}

TEST(TypeRegistry, ABaseRegisteredLateReplacesThePlaceholder) {
  TypeRegistry reg;
  ZtStructRegBase& derived = reg.Register<RegDerived>();
  ASSERT_EQ(derived.base_count(), 1);
  EXPECT_EQ(derived.bases()[0].base, nullptr);
  EXPECT_TRUE(reg.HasBasePlaceholders());

  const ZtStructRegBase& base = reg.Register<RegBase>();
  // No type: refused, nothing changes.
  EXPECT_EQ(derived.AddBaseStruct(ZtStructInfo{0, nullptr}), Status(kStatusInvalidParameter));
  EXPECT_EQ(derived.bases()[0].base, nullptr);
  EXPECT_EQ(derived.AddBaseStruct(ZtStructInfo{0, &base}), Status(kStatusOk));
  EXPECT_EQ(derived.bases()[0].base, &base);
  EXPECT_EQ(derived.base_count(), 1);
  EXPECT_FALSE(reg.HasBasePlaceholders());
  // Already listed: nothing changes.
  EXPECT_EQ(derived.AddBaseStruct(ZtStructInfo{0, &base}), Status(kStatusOk));
  EXPECT_EQ(derived.base_count(), 1);

  // With two placeholders the later one is replaced; the count stays.
  TypeRegistry two;
  ZtStructRegBase& twice = two.Register<RegDerived>("RegDerived", [](RecordBuilder<RegDerived>& b) {
    b.Base<RegBase>();
    b.Base<RegBase>();
  });
  const ZtStructRegBase& base2 = two.Register<RegBase>();
  EXPECT_EQ(twice.AddBaseStruct(ZtStructInfo{0, &base2}), Status(kStatusOk));
  ASSERT_EQ(twice.base_count(), 2);
  EXPECT_EQ(twice.bases()[0].base, nullptr);
  EXPECT_EQ(twice.bases()[1].base, &base2);
}

// The same C++ type registered again under the same name, by either form, is the description
// held, so that a late base filled through the second call fills the one in use. Another name,
// or another C++ type under the name, is a registration of its own; the hash still finds the
// first.
TEST(TypeRegistry, ARepeatRegistrationGivesTheDescriptionHeld) {
  const std::string same_text = "RegDerived";  // the name at an address of its own
  const std::string twin = test::HashTwin(same_text);
  TypeRegistry reg;
  ZtStructRegBase& first = reg.Register<RegDerived>();
  ZtStructRegBase& again = reg.Register<RegDerived>();
  const auto describe = [](RecordBuilder<RegDerived>& b) { RecordTraits<RegDerived>::Describe(b); };
  ZtStructRegBase& named = reg.Register<RegDerived>(same_text.c_str(), describe);
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(&named, &first);
  EXPECT_EQ(reg.types().size(), 1u);

  const ZtStructRegBase& base = reg.Register<RegBase>();
  ASSERT_EQ(again.AddBaseStruct(ZtStructInfo{0, &base}), Status(kStatusOk));
  EXPECT_FALSE(reg.HasBasePlaceholders());
  RegDerived record;
  record.x = 5;
  record.y = 6;
  ZtBinaryArray out;
  ASSERT_EQ(reg.Serialize(record, &out), Status(kStatusOk));
  out.SetCursor(0);
  RegDerived back;
  ASSERT_EQ(reg.Deserialize(&back, &out), Status(kStatusOk));
  EXPECT_EQ(back.x, 5u);
  EXPECT_EQ(back.y, 6u);

  const ZtStructRegBase& other_name = reg.Register<RegDerived>("RegDerivedToo", describe);
  const ZtStructRegBase& twin_name = reg.Register<RegDerived>(twin.c_str(), describe);
  const ZtStructRegBase& other_type = reg.Register<RegBase>(
      "RegDerived", [](RecordBuilder<RegBase>& b) { RecordTraits<RegBase>::Describe(b); });
  EXPECT_NE(&other_name, &first);
  EXPECT_NE(&twin_name, &first);
  EXPECT_NE(&other_type, &first);
  EXPECT_EQ(reg.types().size(), 5u);
  EXPECT_EQ(reg.FindType(NameHash("RegDerived")), &first);
  // A repeat of a later registration under a taken hash gives that one too.
  EXPECT_EQ(&reg.Register<RegDerived>(twin.c_str(), describe), &twin_name);
  EXPECT_EQ(reg.types().size(), 5u);
}

TEST(TypeRegistry, AMemberKeyFollowsTheDeclaredSpelling) {
  TypeRegistry reg;
  const ZtStructRegBase& d = reg.Register<RegDerived>();
  EXPECT_EQ(d.members()[0].key(), NameHash("y") ^ NameHash("DWORD"));
  EXPECT_EQ(d.members()[0].type_hash(), NameHash("DWORD"));
  RegDerived probe;
  EXPECT_EQ(d.members()[0].offset(),
            reinterpret_cast<char*>(&probe.y) - reinterpret_cast<char*>(&probe));
  EXPECT_EQ(d.members()[0].size(), 4);
}

// A caller that names no type gets 0xC000000D (a lookup gets null); the record, the stream
// and the output are left as they were.
TEST(TypeRegistry, EveryEntryPointByNameRefusesANullName) {
  TypeRegistry reg;
  reg.Register<RegBase>();
  reg.Register<RegDerived>();
  RegDerived written;
  written.y = 40;
  ZtBinaryArray stream;
  ASSERT_EQ(reg.SerializeByName(&written, &stream, "RegDerived"), Status(kStatusOk));
  const test::Bytes bytes = test::Content(stream);
  ASSERT_NE(reg.FindType("RegDerived"), nullptr);  // the last-found cache holds a type now

  struct Case {
    const char* what;
    std::function<Status(RegDerived*, ZtBinaryArray*)> call;
  };
  const Case cases[] = {
      {"SerializeByName",
       [&](RegDerived* r, ZtBinaryArray* b) { return reg.SerializeByName(r, b, nullptr); }},
      {"DeserializeByName",
       [&](RegDerived* r, ZtBinaryArray* b) { return reg.DeserializeByName(r, b, nullptr); }},
      {"DeserializeByName with no stream",
       [&](RegDerived* r, ZtBinaryArray*) { return reg.DeserializeByName(r, nullptr, nullptr); }},
      {"SerializeByName of the process",
       [](RegDerived* r, ZtBinaryArray* b) { return SerializeByName(r, b, nullptr); }},
      {"DeserializeByName of the process",
       [](RegDerived* r, ZtBinaryArray* b) { return DeserializeByName(r, b, nullptr); }},
      {"DeserializeByName of the process with no stream",
       [](RegDerived* r, ZtBinaryArray*) { return DeserializeByName(r, nullptr, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDerived record;
    record.x = 8;
    record.y = 9;
    ZtBinaryArray in;
    ASSERT_EQ(in.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size())), Status(kStatusOk));
    in.SetCursor(0);  // a whole RegDerived record there
    EXPECT_EQ(c.call(&record, &in), Status(kStatusInvalidParameter));
    EXPECT_EQ(record.x, 8u);
    EXPECT_EQ(record.y, 9u);
    EXPECT_EQ(test::Content(in), bytes);
    EXPECT_EQ(in.cursor(), 0u);
  }

  EXPECT_EQ(reg.FindType(static_cast<const char*>(nullptr)), nullptr);
  RegDerived record;
  record.y = 9;
  const TypeRegistry empty;
  ApplyRegisteredDefaults(&record, empty);  // leaves the record as it was constructed
  EXPECT_EQ(record.y, 9u);
}

// A null record is refused by name and typed alike, touching neither stream; a type without
// members or bases reads and writes nothing of its record, so it needs none.
TEST(TypeRegistry, EveryEntryPointRefusesANullRecordOfATypeWithMembers) {
  TypeRegistry reg;
  reg.Register<RegBase>();
  reg.Register<RegDerived>();
  reg.AddType("Memberless");
  RegDerived written;
  ZtBinaryArray stream;
  ASSERT_EQ(reg.Serialize(written, &stream), Status(kStatusOk));
  const test::Bytes bytes = test::Content(stream);

  RegDerived* const none = nullptr;
  struct Case {
    const char* what;
    std::function<Status(ZtBinaryArray*)> call;
  };
  const Case cases[] = {
      {"SerializeByName",
       [&](ZtBinaryArray* b) { return reg.SerializeByName(none, b, "RegDerived"); }},
      {"SerializeByName measuring",
       [&](ZtBinaryArray*) { return reg.SerializeByName(none, nullptr, "RegDerived"); }},
      {"DeserializeByName",
       [&](ZtBinaryArray* b) { return reg.DeserializeByName(none, b, "RegDerived"); }},
      {"DeserializeByName with no stream",
       [&](ZtBinaryArray*) { return reg.DeserializeByName(none, nullptr, "RegDerived"); }},
      {"Deserialize", [&](ZtBinaryArray* b) { return reg.Deserialize(none, b); }},
      {"ResetToDefaults", [&](ZtBinaryArray*) { return reg.ResetToDefaults(none); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtBinaryArray in;
    ASSERT_EQ(in.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size())), Status(kStatusOk));
    in.SetCursor(0);
    EXPECT_EQ(c.call(&in), Status(kStatusInvalidParameter));
    EXPECT_EQ(test::Content(in), bytes);
    EXPECT_EQ(in.cursor(), 0u);
  }

  ZtBinaryArray empty;
  ASSERT_EQ(reg.SerializeByName(nullptr, &empty, "Memberless"), Status(kStatusOk));
  empty.SetCursor(0);
  EXPECT_EQ(reg.DeserializeByName(nullptr, &empty, "Memberless"), Status(kStatusOk));
  EXPECT_EQ(reg.DeserializeByName(nullptr, nullptr, "Memberless"), Status(kStatusOk));
}

}  // namespace
}  // namespace zt
