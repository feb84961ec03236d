// Reads over containers that already hold elements: every element a read leaves is what a new
// element that read the same bytes would be, the state no member registers included (runtime
// words, shared objects, cached values), whichever container holds it and whichever way the
// record is read. Only memory may stay.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "zt/core/array.h"
#include "zt/core/endian.h"
#include "zt/core/hash_map.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"

namespace zt {

// Shared by elements, never carried.
struct FeShared : Referenceable {
  uint32_t v = 0;
  uint32_t runtime = 0;  // not registered
};

// Only raw and string members registered: the plans read it straight from the bytes.
struct FeFlat {
  uint32_t id = 0;
  ZTUString name;
  uint32_t runtime = 0;   // not registered
  TPtr<FeShared> shared;  // not registered
  ZTUString cache;        // not registered
  ZTUString preset{};     // registered, given a text by the constructor
  FeFlat() { static_cast<void>(preset.Assign(u"preset")); }
  FeFlat(const FeFlat&) = default;
  FeFlat& operator=(const FeFlat&) = default;
};

// A container among its registered members: read through the plan's steps.
struct FeRich {
  uint32_t id = 0;
  ZtArray<uint32_t> words;
  ZTUString name;
  uint32_t runtime = 0;     // not registered
  TPtr<FeShared> shared;    // not registered
  ZtArray<uint32_t> cache;  // not registered
};

// Polymorphic: a list of them may hold an element of a derived type.
struct FePoly : Referenceable {
  uint32_t id = 0;
  ZTUString name;
  uint32_t runtime = 0;  // not registered
};
struct FePolyDerived : FePoly {
  uint32_t extra = 0;
};

// Plain: its array's construction leaves its bytes alone.
struct FePlain {
  uint32_t v;
  uint32_t runtime;  // not registered
};

struct FeNode : list_node<FeNode, 0>, HeapAllocated {
  uint32_t id = 0;
  uint32_t runtime = 0;   // not registered
  TPtr<FeShared> shared;  // not registered
};
using FeNodeMap =
    ZtHashMap<FeNode, uint32_t, 64, 0, linked_list<FeNode, 0>, ZtNodeOwnership::kOwnsNodes>;

// One container of every kind whose reader keeps elements, or their memory.
struct FeHolder {
  ZtListZtNew<FeFlat> flats;
  ZtListZtNew<FeRich> riches;
  ZtListZtNew<FePoly> polys;
  ZtArray<FeRich> rich_array;
  ZtArray<FePlain> plain_array;
  linked_list<FeNode, 0> nodes;
  FeNodeMap map;
  ZtListZtNew<TPtr<FeShared>> pointers;
  ZtListZtNew<ZTUString> names;
  ZtStringList strings;
  ZtArray<ZTUString> texts;
};

// A list of polymorphic records alone.
struct FePolyHolder {
  ZtListZtNew<FePoly> polys;
};

ZT_RECORD_TYPE(FeShared);
ZT_RECORD_TYPE(FeFlat);
ZT_RECORD_TYPE(FeRich);
ZT_RECORD_TYPE(FePoly);
ZT_RECORD_TYPE(FePlain);
ZT_RECORD_TYPE(FeNode);
ZT_RECORD_TYPE(FeHolder);
ZT_RECORD_TYPE(FePolyHolder);

ZT_DESCRIBE(FeShared) { ZT_MEMBER(v, "DWORD"); }
ZT_DESCRIBE(FeFlat) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(preset, "ZTUString");
}
ZT_DESCRIBE(FeRich) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(words, "ZtArray<DWORD>");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FePoly) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FePlain) { ZT_MEMBER(v, "DWORD"); }
ZT_DESCRIBE(FeNode) { ZT_MEMBER(id, "DWORD"); }
ZT_DESCRIBE(FeHolder) {
  ZT_MEMBER(flats, "ZtListZtNew<FeFlat>");
  ZT_MEMBER(riches, "ZtListZtNew<FeRich>");
  ZT_MEMBER(polys, "ZtListZtNew<FePoly>");
  ZT_MEMBER(rich_array, "ZtArray<FeRich>");
  ZT_MEMBER(plain_array, "ZtArray<FePlain>");
  ZT_MEMBER(nodes, "linked_list<FeNode>");
  ZT_MEMBER(map, "FeNodeMap");
  ZT_MEMBER(pointers, "ZtListZtNew<TPtr<FeShared>>");
  ZT_MEMBER(names, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(strings, "ZtStringList");
  ZT_MEMBER(texts, "ZtArray<ZTUString>");
}
ZT_DESCRIBE(FePolyHolder) { ZT_MEMBER(polys, "ZtListZtNew<FePoly>"); }

namespace {

using test::Bytes;

std::string Show(const ZTUString& s) { return "\"" + s.ToUtf8() + "\""; }
std::string Show(uint32_t v) { return std::to_string(v); }
std::string Show(const TPtr<FeShared>& p) {
  return p.get() == nullptr ? "null" : "shared{" + Show(p->v) + " " + Show(p->runtime) + "}";
}
std::string Show(const ZtArray<uint32_t>& a) {
  std::string out = "[";
  for (uint32_t v : a) out += Show(v) + " ";
  return out + "]";
}
std::string Show(const FeFlat& e) {
  return "{" + Show(e.id) + " " + Show(e.name) + " " + Show(e.preset) + " " + Show(e.runtime) +
         " " + Show(e.shared) + " " + Show(e.cache) + "}";
}
std::string Show(const FeRich& e) {
  return "{" + Show(e.id) + " " + Show(e.words) + " " + Show(e.name) + " " + Show(e.runtime) + " " +
         Show(e.shared) + " " + Show(e.cache) + "}";
}
std::string Show(const FePoly& e) {
  // The type an element is of: a derived one keeps state no read reaches.
  return "{" + std::string(typeid(e) == typeid(FePoly) ? "FePoly" : "derived") + " " + Show(e.id) +
         " " + Show(e.name) + " " + Show(e.runtime) + "}";
}
std::string Show(const FePlain& e) { return "{" + Show(e.v) + " " + Show(e.runtime) + "}"; }
std::string Show(const FeNode& e) {
  return "{" + Show(e.id) + " " + Show(e.runtime) + " " + Show(e.shared) + "}";
}
template <class T>
std::string Show(const ZtListZtNew<T>& list) {
  std::string out = "tag " + Show(list.tag()) + ":";
  for (uint32_t i = 0; i < list.count(); ++i) {
    out += " " + (list.GetAt(i) == nullptr ? std::string("null") : Show(*list.GetAt(i)));
  }
  return out;
}
template <class T>
std::string Show(const ZtArray<T>& array) {
  std::string out;
  for (const T& e : array) out += " " + Show(e);
  return out;
}
std::string Show(const linked_list<FeNode, 0>& list) {
  std::string out;
  for (const FeNode& n : list) out += " " + Show(n);
  return out;
}
std::string Show(const FeNodeMap& map) {
  std::string out;
  for (int32_t b = 0; b < map.BucketCount(); ++b) {
    for (const FeNode& n : *map.Bucket(b)) out += " " + Show(b) + ":" + Show(n);
  }
  return out;
}

// Each container kind, by the member that holds it, as a text of every element's whole state.
struct Kind {
  const char* name;
  std::function<std::string(const FeHolder&)> show;
};
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"pointer list of flat records", [](const FeHolder& h) { return Show(h.flats); }},
      {"pointer list of records with containers", [](const FeHolder& h) { return Show(h.riches); }},
      {"pointer list of polymorphic records", [](const FeHolder& h) { return Show(h.polys); }},
      {"array of records", [](const FeHolder& h) { return Show(h.rich_array); }},
      {"array of plain records", [](const FeHolder& h) { return Show(h.plain_array); }},
      {"intrusive list", [](const FeHolder& h) { return Show(h.nodes); }},
      {"bucket map", [](const FeHolder& h) { return Show(h.map); }},
      {"pointer list of shared pointers", [](const FeHolder& h) { return Show(h.pointers); }},
      {"pointer list of strings", [](const FeHolder& h) { return Show(h.names); }},
      {"string list", [](const FeHolder& h) { return Show(h.strings); }},
      {"array of strings", [](const FeHolder& h) { return Show(h.texts); }},
  };
  return kinds;
}

ZTUString Str(const char16_t* text) {
  ZTUString s;
  EXPECT_EQ(s.Assign(text), Status(kStatusOk));
  return s;
}
TPtr<FeShared> Shared(uint32_t v, uint32_t runtime) {
  TPtr<FeShared> p;
  p = new (std::nothrow) FeShared;
  p->v = v;
  p->runtime = runtime;
  return p;
}

// `n` elements in every container, holding only what travels.
FeHolder Sent(uint32_t n) {
  FeHolder h;
  h.flats.SetTag(3);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t id = 10 + i;
    FeFlat flat;
    flat.id = id;
    flat.name = Str(i == 0 ? u"first" : u"second");
    EXPECT_EQ(h.flats.AppendCopy(&flat), Status(kStatusOk));
    FeRich rich;
    rich.id = id;
    EXPECT_EQ(rich.words.Append(id), Status(kStatusOk));
    rich.name = Str(u"rich");
    EXPECT_EQ(h.riches.AppendCopy(&rich), Status(kStatusOk));
    EXPECT_EQ(h.rich_array.Append(rich), Status(kStatusOk));
    FePoly poly;
    poly.id = id;
    poly.name = Str(u"poly");
    EXPECT_EQ(h.polys.AppendCopy(&poly), Status(kStatusOk));
    EXPECT_EQ(h.plain_array.Append(FePlain{id, 0}), Status(kStatusOk));
    FeNode* node = new (std::nothrow) FeNode;
    node->id = id;
    h.nodes.PushBack(node);
    node = new (std::nothrow) FeNode;
    node->id = id;
    h.map.Bucket(static_cast<int32_t>(i * 5))->PushBack(node);
    TPtr<FeShared>* pointer = New<TPtr<FeShared>>();
    *pointer = Shared(id, 0);
    EXPECT_EQ(h.pointers.Append(pointer), Status(kStatusOk));
    const ZTUString name = Str(i == 0 ? u"name" : u"");
    EXPECT_EQ(h.names.AppendCopy(&name), Status(kStatusOk));
    EXPECT_EQ(h.strings.AppendCopy(&name), Status(kStatusOk));
    EXPECT_EQ(h.texts.Append(name), Status(kStatusOk));
  }
  return h;
}

// `n` elements in every container, each carrying state of its own: other values, runtime
// words, shared objects, cached values, a derived type.
void Dirty(FeHolder& h, uint32_t n, const TPtr<FeShared>& shared) {
  for (uint32_t i = 0; i < n; ++i) {
    FeFlat flat;
    flat.id = 77;
    flat.name = Str(u"a long stale name that takes a large buffer");
    flat.preset = Str(u"stale preset");
    flat.runtime = 5;
    flat.shared = shared;
    flat.cache = Str(u"cached");
    ASSERT_EQ(h.flats.AppendCopy(&flat), Status(kStatusOk));
    FeRich rich;
    rich.id = 77;
    ASSERT_EQ(rich.words.Append(7), Status(kStatusOk));
    rich.name = Str(u"stale");
    rich.runtime = 5;
    rich.shared = shared;
    ASSERT_EQ(rich.cache.Append(99), Status(kStatusOk));
    ASSERT_EQ(h.riches.AppendCopy(&rich), Status(kStatusOk));
    ASSERT_EQ(h.rich_array.Append(rich), Status(kStatusOk));
    FePoly* poly = i == 0 ? new (std::nothrow) FePolyDerived : new (std::nothrow) FePoly;
    poly->id = 77;
    poly->name = Str(u"stale");
    poly->runtime = 5;
    ASSERT_EQ(h.polys.Append(poly), Status(kStatusOk));
    ASSERT_EQ(h.plain_array.Append(FePlain{77, 5}), Status(kStatusOk));
    FeNode* node = new (std::nothrow) FeNode;
    node->id = 77;
    node->runtime = 5;
    node->shared = shared;
    h.nodes.PushBack(node);
    node = new (std::nothrow) FeNode;
    node->id = 77;
    node->runtime = 5;
    node->shared = shared;
    h.map.Bucket(static_cast<int32_t>(i))->PushBack(node);
    TPtr<FeShared>* pointer = New<TPtr<FeShared>>();
    *pointer = shared;
    ASSERT_EQ(h.pointers.Append(pointer), Status(kStatusOk));
    const ZTUString name = Str(u"stale");
    ASSERT_EQ(h.names.AppendCopy(&name), Status(kStatusOk));
    ASSERT_EQ(h.strings.AppendCopy(&name), Status(kStatusOk));
    ASSERT_EQ(h.texts.Append(name), Status(kStatusOk));
  }
}

class FreshElements : public ::testing::Test {
 protected:
  FreshElements() {
    RegisterRecords<FeShared, FeFlat, FeRich, FePoly, FePlain, FeNode, FeHolder, FePolyHolder>(
        registry_);
  }

  // Through the per-type plans, or member by member.
  template <class R>
  [[nodiscard]] Status Read(const Bytes& bytes, R& record, bool plans) {
    ZtStructRegBase::UsePlans(plans);
    const Status status = test::Read(bytes, &record, RecordTraits<R>::kName, registry_);
    ZtStructRegBase::UsePlans(true);
    return status;
  }

  TypeRegistry registry_;
};

// Streams of one and two elements read over containers holding one, two and three elements
// of their own, through the plans and member by member: every container then holds what the
// same read into a new record gives it, to the last unregistered field.
TEST_F(FreshElements, AReadOverElementsLeavesWhatAReadIntoANewRecordLeaves) {
  const TPtr<FeShared> shared = Shared(1, 5);
  for (const uint32_t sent_count : {1u, 2u}) {
    const FeHolder sent = Sent(sent_count);
    const Bytes bytes = test::Write(&sent, "FeHolder", registry_);
    for (const bool plans : {true, false}) {
      FeHolder fresh;
      ASSERT_EQ(Read(bytes, fresh, plans), Status(kStatusOk));
      for (const uint32_t held : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << sent_count << " sent over " << held << " held, "
                                        << (plans ? "plans" : "member by member"));
        FeHolder over;
        Dirty(over, held, shared);
        const FeFlat* const first_flat = over.flats.GetAt(0);
        const FeRich* const first_rich = over.riches.GetAt(0);
        ASSERT_EQ(Read(bytes, over, plans), Status(kStatusOk));
        for (const Kind& kind : Kinds()) {
          EXPECT_EQ(kind.show(over), kind.show(fresh)) << kind.name;
        }
        // The memory of an element read again stays; a derived element is replaced.
        EXPECT_EQ(over.flats.GetAt(0), first_flat);
        EXPECT_EQ(over.riches.GetAt(0), first_rich);
        const FePoly& first_poly = *over.polys.GetAt(0);
        EXPECT_EQ(typeid(first_poly), typeid(FePoly));
      }
    }
  }
  // Nothing holds the old shared object but this test.
  EXPECT_EQ(shared->refCount.load(), 1);
}

// A damaged element ends a read over a list: the elements before it are new ones that read
// their bytes, the damaged one and those after it are released.
TEST_F(FreshElements, AFailingElementIsReleasedAndTheOnesBeforeItAreNew) {
  const TPtr<FeShared> shared = Shared(1, 5);
  const FeHolder sent = Sent(2);
  Bytes bytes = test::Write(&sent, "FeHolder", registry_);
  // The second flat element's struct record gets a tag other than 0; the checksum is made
  // again so that the reader gets that far. The list is the first entry: its header, the
  // list's, then the first element.
  ASSERT_EQ(Load32LE(bytes.data() + 16 + 4), MemberKey("flats", "ZtListZtNew<FeFlat>"));
  const size_t first = 16 + 8 + 16;
  const size_t second = first + Load32LE(bytes.data() + first);
  Store32LE(bytes.data() + second + 4, 1);
  test::Reseal(bytes);
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    FeHolder over;
    Dirty(over, 3, shared);
    EXPECT_EQ(Read(bytes, over, plans), Status(kStatusBadData));
    ASSERT_EQ(over.flats.count(), 1u);
    EXPECT_EQ(Show(*over.flats.GetAt(0)), Show(*sent.flats.GetAt(0)));
  }
  EXPECT_EQ(shared->refCount.load(), 1);
}

// An element of a type derived from the list's is replaced, not renewed in its memory: when
// the heap refuses the new element, the read ends there with 0xC0000017, the list holding
// the elements before it, both ways.
TEST_F(FreshElements, AReplacedElementTheHeapRefusesEndsTheRead) {
  FePolyHolder sent;
  FePoly poly;
  poly.id = 1;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(sent.polys.AppendCopy(&poly), Status(kStatusOk));
  const Bytes bytes = test::Write(&sent, "FePolyHolder", registry_);
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    FePolyHolder over;
    FePoly* const first = new (std::nothrow) FePoly;
    first->name = Str(u"stale");  // its buffer stays: the first element needs no new memory
    ASSERT_EQ(over.polys.Append(first), Status(kStatusOk));
    ASSERT_EQ(over.polys.Append(new (std::nothrow) FePolyDerived), Status(kStatusOk));
    ASSERT_EQ(over.polys.Append(new (std::nothrow) FePoly), Status(kStatusOk));
    Status status;
    {
      test::HeapProbe heap;
      heap.FailAll();
      status = Read(bytes, over, plans);
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
    ASSERT_EQ(over.polys.count(), 1u);
    EXPECT_EQ(Show(*over.polys.GetAt(0)), Show(*sent.polys.GetAt(0)));
  }
}

}  // namespace
}  // namespace zt
