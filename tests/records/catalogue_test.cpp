// Checks that hold for every registered record type; the catalogue grows, the test with it.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/any_record.h"
#include "support/catalogue_fill.h"
#include "support/guid_sources.h"
#include "support/hash_twin.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/zt.h"

namespace zt {
namespace {

using Bytes = std::vector<uint8_t>;

using test::AnyRecord;

// Every type travels whole: no base waits for its type, and every record type a member reaches
// is registered or travels as its bytes, so that the writes and reads look no further.
TEST(Catalogue, NamesHashesAndMemberKeysAreUniqueAndEveryTypeTravelsWhole) {
  const TypeRegistry& registry = Registry();
  EXPECT_FALSE(registry.HasBasePlaceholders());
  EXPECT_FALSE(registry.HasUncarriedTypes());
  std::set<std::string> names;
  std::set<uint32_t> hashes;
  for (const auto& type : registry.types()) {
    EXPECT_TRUE(names.insert(type->name()).second) << "name registered twice: " << type->name();
    EXPECT_TRUE(hashes.insert(type->hash()).second) << "hash shared by " << type->name();
    std::set<uint32_t> keys;
    for (const ZtMemberInfo& m : type->members()) {
      EXPECT_TRUE(keys.insert(m.key()).second) << type->name() << "::" << m.name();
    }
    for (const ZtStructInfo& b : type->bases()) EXPECT_NE(b.base, nullptr) << type->name();
  }
}

// A lookup by name finds each type under its own name, given by its pointer or by a copy, and
// none under another name of its hash ("ZT_IDS_Settioet" for "ZT_IDS_Settings"), which the
// lookup by hash finds it by; nor do the calls by that name, which find no type. The twins
// differ from the name in three characters at each place in turn, so that every character
// counts, and are looked up both right after the type (its name's copy is answered from the
// type found last) and after another type.
TEST(Catalogue, ALookupByNameFindsEachTypeUnderItsOwnNameAlone) {
  const TypeRegistry& registry = Registry();
  ASSERT_GE(registry.types().size(), 2u);
  // No type under `twin`, with `last` found last; the calls by it touch no buffer.
  auto refused = [&](const std::string& twin, const ZtStructRegBase* last) {
    ZtBinaryArray out;
    return registry.FindType(last->hash()) == last && registry.FindType(twin.c_str()) == nullptr &&
           registry.FindType(last->hash()) == last &&
           registry.SerializeByName(nullptr, &out, twin.c_str()) == Status(kStatusBadData) &&
           out.size() == 0 && registry.FindType(last->hash()) == last &&
           registry.DeserializeByName(nullptr, nullptr, twin.c_str()) == Status(kStatusBadData);
  };
  std::vector<std::string> wrong;  // each name whose lookups went wrong
  for (const auto& type : registry.types()) {
    const std::string name = type->name();
    ASSERT_GE(name.size(), 3u);
    const ZtStructRegBase* const other =
        (type == registry.types().front() ? registry.types()[1] : registry.types().front()).get();
    bool right = registry.FindType(type->name()) == type.get() &&
                 registry.FindType(name.c_str()) == type.get() &&
                 registry.FindType(other->hash()) == other &&
                 registry.FindType(name.c_str()) == type.get();
    for (size_t at = 0; right && at + 3 <= name.size(); ++at) {
      const std::string twin = test::HashTwin(name, at);
      right = refused(twin, type.get()) && refused(twin, other) &&
              registry.FindType(NameHash(twin.c_str())) == type.get() &&
              registry.FindType(name.c_str()) == type.get();
    }
    if (!right) wrong.push_back(name);
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << registry.types().size()
                             << " types, the first " << wrong.front();
}

// Every record type that a pointer list or an array holds is registered before a type holding
// it, so that the records those containers hold are read over in place where the type allows.
TEST(Catalogue, EveryTypeHeldInAListOrAnArrayHasItsPlan) {
  const TypeRegistry& registry = Registry();
  size_t held = 0;
  for (const auto& type : registry.types()) {
    for (const ZtMemberInfo& m : type->members()) {
      const ZtStructRegBase* const element = m.read_over_type();
      if (element == nullptr) continue;
      ++held;
      EXPECT_TRUE(internal::SerializerAccess::ReadOverOf(*element).decided())
          << element->name() << ", held by " << type->name() << "::" << m.name();
    }
  }
  EXPECT_GT(held, 0u);
}

// A held record that a container made, as new and after it read a filled stream, is read over
// where it lies by every type whose plan reads in place: the bytes a plan checks against a new
// record are none that a read writes, and none that a new record may hold otherwise.
TEST(Catalogue, ARecordAContainerMadeIsReadOverInPlace) {
  const TypeRegistry& registry = Registry();
  const test::Catalogue catalogue = test::CatalogueOf(registry);
  test::Filler filler(catalogue, {.text_length = 7, .elements = 3});
  size_t in_place = 0;
  for (const test::Shape& shape : catalogue.shapes) {
    const ZtStructRegBase& type = *shape.type;
    const internal::ReadOverPlan& plan = internal::SerializerAccess::ReadOverOf(type);
    if (!plan.in_place()) continue;
    ++in_place;
    SCOPED_TRACE(type.name());
    // Made as a container makes a record: its constructor run on zero bytes.
    const std::align_val_t align{type.record_align()};
    void* const record = ::operator new(type.record_size(), align);
    std::memset(record, 0, type.record_size());
    internal::SerializerAccess::Construct(type, record);
    EXPECT_TRUE(plan.Prepare(record)) << "a new record is renewed";
    const std::optional<Bytes> filled = filler.Stream(shape);
    EXPECT_TRUE(filled.has_value());
    if (filled) {
      EXPECT_EQ(test::Read(*filled, record, type.name(), registry), Status(kStatusOk));
      EXPECT_TRUE(plan.Prepare(record)) << "a record that read a filled stream is renewed";
    }
    internal::SerializerAccess::Destroy(type, record);
    ::operator delete(record, align);
  }
  EXPECT_GT(in_place, 0u);
}

TEST(Catalogue, EveryTypeResetsWritesAndReadsBackToTheSameBytes) {
  const test::SameGuid same_guid;  // GUID members default to a new identifier each time
  for (const auto& type_ptr : Registry().types()) {
    const ZtStructRegBase& type = *type_ptr;
    SCOPED_TRACE(type.name());
    ASSERT_TRUE(type.can_construct());

    // Reset by name, write, read into a fresh record, write again: identical bytes.
    AnyRecord first(type);
    ASSERT_EQ(DeserializeByName(first.get(), nullptr, type.name()), Status(kStatusOk));
    const Bytes written = test::Write(first.get(), type.name(), type.registry());
    AnyRecord second(type);  // the read must take the whole record
    ASSERT_EQ(test::Read(written, second.get(), type.name()), Status(kStatusOk));
    EXPECT_EQ(test::Write(second.get(), type.name(), type.registry()), written);

    // Reading an empty struct record gives what resetting by name gives.
    AnyRecord third(type);
    ASSERT_EQ(test::Read(test::TopLevel(type.hash(), test::Struct({})), third.get(), type.name()),
              Status(kStatusOk));
    EXPECT_EQ(test::Write(third.get(), type.name(), type.registry()), written);
  }
}

}  // namespace
}  // namespace zt
