// Reads over containers that already hold elements: every element a read leaves is what a new
// element that read the same bytes would be, the state no member registers included (runtime
// words, shared objects, cached values), whichever container holds it and whichever way the
// record is read. Only memory may stay.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/plans.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/core/array.h"
#include "zt/core/endian.h"
#include "zt/core/hash_map.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/read_budget.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/guid.h"
#include "zt/serializer/elements/element_traits.h"
#include "zt/serializer/members/builder.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;
using internal::Store32LE;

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

// Described whole: every byte a registered member or padding.
struct FeWhole {
  uint32_t id = 0;
  ZTUString name;
  uint8_t flag = 0;
  uint16_t small = 0;
};

// One byte the description leaves out, where padding could lie.
struct FeHidden {
  uint8_t a = 0;
  uint8_t hidden = 7;  // not registered
  uint32_t b = 0;
  ZTUString name;
};

// Every byte registered, but the constructor gives a member what its default does not.
struct FeMade {
  uint32_t id = 0;
  GUID made = platform::CreateGuid();  // registered with the default zero
  ZTUString name;
};

// Polymorphic and described whole: a list of them may hold an element of a derived type.
struct FeVirtual : HeapAllocated {
  virtual ~FeVirtual() = default;
  uint32_t id = 0;
  ZTUString name;
};
struct FeVirtualDerived : FeVirtual {
  uint32_t extra = 0;
};

// A record of a type assigned byte for byte nested, and a base part.
struct FeCell {
  uint32_t x = 0;
  uint16_t y = 0;
};
struct FeOuter {
  FeCell cell;
  uint32_t count = 0;
};
// A nested record whose default, an assignment, need not replace all it holds, and a list
// whose default keeps its tag: an element whose stream lacks them is read again as new.
struct FeOuterText {
  FeWhole whole;
  uint32_t count = 0;
};
struct FeWithList {
  uint32_t a = 0;
  ZtListZtNew<ZTUString> l;
};
struct FeDerivedWhole : FeWhole {
  uint32_t more = 0;
};
// A nested record whose own assignment leaves a registered member as it was.
struct FeKeeps {
  uint32_t kept = 0;
  ZTUString name;
  FeKeeps() = default;
  FeKeeps(const FeKeeps& other) { name = other.name; }
  FeKeeps& operator=(const FeKeeps& other) {
    name = other.name;
    return *this;
  }
};
struct FeKeepsOuter {
  FeKeeps inner;
  uint32_t count = 0;
};
// A byte-copied array element: an array constructs it as zero bytes, whatever its own
// constructor would set.
struct FeZeroed {
  uint8_t a = 0;
  uint8_t hidden = 7;  // not registered
  uint32_t b = 0;
};
ZT_ARRAY_ELEMENT(FeZeroed, ZtBytesElement, ZtConstructZeroed);
// A byte-copied array element the array builds with its own constructor.
struct FeBuilt {
  uint8_t a = 0;
  uint8_t hidden = 7;  // not registered
  uint32_t b = 0;
};
ZT_ARRAY_ELEMENT(FeBuilt, ZtBytesElement, ZtConstructDefault);
// Pointer-sized state the description leaves out: an element holding what a new one holds
// there is read over, any other renewed.
struct FeLeftOut {
  uint32_t id = 0;
  ZTUString name;
  uint64_t runtime = 0;  // not registered
};

// Padding, and a constructor that takes heap: the description makes one to learn the
// padding's bytes.
struct FePadded {
  uint8_t a = 0;
  ZTUString preset;
  FePadded() { static_cast<void>(preset.Assign(u"a preset text that takes a buffer of its own")); }
  FePadded(const FePadded&) = default;
  FePadded& operator=(const FePadded&) = default;
};
struct FePaddedHolder {
  ZtListZtNew<FePadded> items;
};

struct FeWholeHolder {
  ZtListZtNew<FeWhole> wholes;
  ZtListZtNew<FeHidden> hiddens;
  ZtListZtNew<FeMade> mades;
  ZtListZtNew<FeVirtual> virtuals;
  ZtListZtNew<FeOuter> outers;
  ZtListZtNew<FeDerivedWhole> deriveds;
  ZtListZtNew<FeOuterText> outer_texts;
  ZtListZtNew<FeWithList> with_lists;
  ZtListZtNew<FeKeepsOuter> keeps;
  ZtArray<FeKeepsOuter> keeps_array;
  ZtListZtNew<FeLeftOut> left_outs;
  ZtArray<FeZeroed> zeroed_array;
  ZtArray<FeBuilt> built_array;
};

ZT_RECORD_TYPE(FeWhole);
ZT_RECORD_TYPE(FeHidden);
ZT_RECORD_TYPE(FeMade);
ZT_RECORD_TYPE(FeVirtual);
ZT_RECORD_TYPE(FeCell);
ZT_RECORD_TYPE(FeOuter);
ZT_RECORD_TYPE(FeOuterText);
ZT_RECORD_TYPE(FeWithList);
ZT_RECORD_TYPE(FeDerivedWhole);
ZT_RECORD_TYPE(FeKeeps);
ZT_RECORD_TYPE(FeKeepsOuter);
ZT_RECORD_TYPE(FeLeftOut);
ZT_RECORD_TYPE(FeZeroed);
ZT_RECORD_TYPE(FeBuilt);
ZT_RECORD_TYPE(FeWholeHolder);
ZT_RECORD_TYPE(FePadded);
ZT_RECORD_TYPE(FePaddedHolder);
ZT_DESCRIBE(FePadded) {
  ZT_MEMBER(a, "BYTE");
  ZT_MEMBER(preset, "ZTUString");
}
ZT_DESCRIBE(FePaddedHolder) { ZT_MEMBER(items, "ZtListZtNew<FePadded>"); }

ZT_DESCRIBE(FeWhole) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(flag, "BYTE");
  ZT_MEMBER(small, "WORD");
}
ZT_DESCRIBE(FeHidden) {
  ZT_MEMBER(a, "BYTE");
  ZT_MEMBER(b, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FeMade) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(made, "TGuid");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FeVirtual) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FeCell) {
  ZT_MEMBER(x, "DWORD");
  ZT_MEMBER(y, "WORD");
}
ZT_DESCRIBE(FeOuter) {
  ZT_MEMBER(cell, "FeCell");
  ZT_MEMBER(count, "DWORD");
}
ZT_DESCRIBE(FeOuterText) {
  ZT_MEMBER(whole, "FeWhole");
  ZT_MEMBER(count, "DWORD");
}
ZT_DESCRIBE(FeWithList) {
  ZT_MEMBER(a, "DWORD");
  ZT_MEMBER(l, "ZtListZtNew<ZTUString>");
}
ZT_DESCRIBE(FeDerivedWhole) {
  ZT_MEMBER(more, "DWORD");
  ZT_BASE(FeWhole);
}
ZT_DESCRIBE(FeKeeps) {
  ZT_MEMBER(kept, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FeKeepsOuter) {
  ZT_MEMBER(inner, "FeKeeps");
  ZT_MEMBER(count, "DWORD");
}
ZT_DESCRIBE(FeLeftOut) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FeZeroed) {
  ZT_MEMBER(a, "BYTE");
  ZT_MEMBER(b, "DWORD");
}
ZT_DESCRIBE(FeBuilt) {
  ZT_MEMBER(a, "BYTE");
  ZT_MEMBER(b, "DWORD");
}
ZT_DESCRIBE(FeWholeHolder) {
  ZT_MEMBER(wholes, "ZtListZtNew<FeWhole>");
  ZT_MEMBER(hiddens, "ZtListZtNew<FeHidden>");
  ZT_MEMBER(mades, "ZtListZtNew<FeMade>");
  ZT_MEMBER(virtuals, "ZtListZtNew<FeVirtual>");
  ZT_MEMBER(outers, "ZtListZtNew<FeOuter>");
  ZT_MEMBER(deriveds, "ZtListZtNew<FeDerivedWhole>");
  ZT_MEMBER(outer_texts, "ZtListZtNew<FeOuterText>");
  ZT_MEMBER(with_lists, "ZtListZtNew<FeWithList>");
  ZT_MEMBER(keeps, "ZtListZtNew<FeKeepsOuter>");
  ZT_MEMBER(keeps_array, "ZtArray<FeKeepsOuter>");
  ZT_MEMBER(left_outs, "ZtListZtNew<FeLeftOut>");
  ZT_MEMBER(zeroed_array, "ZtArray<FeZeroed>");
  ZT_MEMBER(built_array, "ZtArray<FeBuilt>");
}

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
using test::operator+;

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
std::string Show(const GUID& g) {
  return Show(g.Data1) + "-" + Show(g.Data2) + "-" + Show(g.Data3) + "-" + Show(g.Data4[7]);
}
std::string Show(const FeWhole& e) {
  return "{" + Show(e.id) + " " + Show(e.name) + " " + Show(e.flag) + " " + Show(e.small) + "}";
}
std::string Show(const FeHidden& e) {
  return "{" + Show(e.a) + " " + Show(e.hidden) + " " + Show(e.b) + " " + Show(e.name) + "}";
}
std::string Show(const FeMade& e) {
  return "{" + Show(e.id) + " " + Show(e.made) + " " + Show(e.name) + "}";
}
std::string Show(const FeVirtual& e) {
  return "{" + std::string(typeid(e) == typeid(FeVirtual) ? "FeVirtual" : "derived") + " " +
         Show(e.id) + " " + Show(e.name) + "}";
}
std::string Show(const FeCell& e) { return "{" + Show(e.x) + " " + Show(e.y) + "}"; }
std::string Show(const FeOuter& e) { return "{" + Show(e.cell) + " " + Show(e.count) + "}"; }
std::string Show(const FeOuterText& e) { return "{" + Show(e.whole) + " " + Show(e.count) + "}"; }
std::string Show(const FeWithList& e);
std::string Show(const FeKeepsOuter& e) {
  return "{{" + Show(e.inner.kept) + " " + Show(e.inner.name) + "} " + Show(e.count) + "}";
}
std::string Show(const FeZeroed& e) {
  return "{" + Show(e.a) + " " + Show(e.hidden) + " " + Show(e.b) + "}";
}
std::string Show(const FeBuilt& e) {
  return "{" + Show(e.a) + " " + Show(e.hidden) + " " + Show(e.b) + "}";
}
std::string Show(const FeLeftOut& e) {
  return "{" + Show(e.id) + " " + Show(e.name) + " " + Show(e.runtime) + "}";
}
std::string Show(const FeDerivedWhole& e) {
  return "{" + Show(static_cast<const FeWhole&>(e)) + " " + Show(e.more) + "}";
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
    internal::SerializerAccess::UsePlans(plans);
    const Status status = test::Read(bytes, &record, RecordTraits<R>::kName, registry_);
    internal::SerializerAccess::UsePlans(true);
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
  EXPECT_EQ(internal::RefCount(*shared).load(), 1);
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
  EXPECT_EQ(internal::RefCount(*shared).load(), 1);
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

std::string Show(const FeWithList& e) { return "{" + Show(e.a) + " " + Show(e.l) + "}"; }

// One container of each of the holder's, as every element's whole state, with whether a
// default its element type's members take may keep state (an element read in place that took
// one is read again into a renewed element).
struct WholeKind {
  const char* name;
  const char* type;
  bool default_keeps;
  std::function<std::string(const FeWholeHolder&)> show;
  std::function<const void*(const FeWholeHolder&)> first;
};
const std::vector<WholeKind>& WholeKinds() {
  static const std::vector<WholeKind> kinds = {
      {"wholes", "FeWhole", false, [](const FeWholeHolder& h) { return Show(h.wholes); },
       [](const FeWholeHolder& h) -> const void* { return h.wholes.GetAt(0); }},
      {"hiddens", "FeHidden", false, [](const FeWholeHolder& h) { return Show(h.hiddens); },
       [](const FeWholeHolder& h) -> const void* { return h.hiddens.GetAt(0); }},
      {"mades", "FeMade", false, [](const FeWholeHolder& h) { return Show(h.mades); },
       [](const FeWholeHolder& h) -> const void* { return h.mades.GetAt(0); }},
      {"virtuals", "FeVirtual", false, [](const FeWholeHolder& h) { return Show(h.virtuals); },
       [](const FeWholeHolder& h) -> const void* { return h.virtuals.GetAt(0); }},
      {"outers", "FeOuter", false, [](const FeWholeHolder& h) { return Show(h.outers); },
       [](const FeWholeHolder& h) -> const void* { return h.outers.GetAt(0); }},
      {"deriveds", "FeDerivedWhole", false, [](const FeWholeHolder& h) { return Show(h.deriveds); },
       [](const FeWholeHolder& h) -> const void* { return h.deriveds.GetAt(0); }},
      // A nested record assigned member by member, and a list whose default keeps its tag.
      {"outer_texts", "FeOuterText", true,
       [](const FeWholeHolder& h) { return Show(h.outer_texts); },
       [](const FeWholeHolder& h) -> const void* { return h.outer_texts.GetAt(0); }},
      {"with_lists", "FeWithList", true, [](const FeWholeHolder& h) { return Show(h.with_lists); },
       [](const FeWholeHolder& h) -> const void* { return h.with_lists.GetAt(0); }},
      {"keeps", "FeKeepsOuter", true, [](const FeWholeHolder& h) { return Show(h.keeps); },
       [](const FeWholeHolder& h) -> const void* { return h.keeps.GetAt(0); }},
      {"keeps_array", "FeKeepsOuter", true,
       [](const FeWholeHolder& h) { return Show(h.keeps_array); },
       [](const FeWholeHolder& h) -> const void* { return h.keeps_array.Data(); }},
      {"left_outs", "FeLeftOut", false, [](const FeWholeHolder& h) { return Show(h.left_outs); },
       [](const FeWholeHolder& h) -> const void* { return h.left_outs.GetAt(0); }},
      {"zeroed_array", "FeZeroed", false,
       [](const FeWholeHolder& h) { return Show(h.zeroed_array); },
       [](const FeWholeHolder& h) -> const void* { return h.zeroed_array.Data(); }},
      {"built_array", "FeBuilt", false, [](const FeWholeHolder& h) { return Show(h.built_array); },
       [](const FeWholeHolder& h) -> const void* { return h.built_array.Data(); }},
  };
  return kinds;
}

// `n` elements in every list of the holder, each carrying other values of its own, in its
// unregistered byte too; the first polymorphic element is of a derived type.
void DirtyWhole(FeWholeHolder& h, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    FeWhole whole;
    whole.id = 77;
    whole.name = Str(u"a long stale name that takes a large buffer");
    whole.flag = 5;
    whole.small = 6;
    ASSERT_EQ(h.wholes.AppendCopy(&whole), Status(kStatusOk));
    FeHidden hidden;
    hidden.a = 5;
    hidden.hidden = 9;
    hidden.b = 77;
    hidden.name = Str(u"stale");
    ASSERT_EQ(h.hiddens.AppendCopy(&hidden), Status(kStatusOk));
    FeMade made;
    made.id = 77;
    made.made = GUID{77, 7, 7, {7}};
    made.name = Str(u"stale");
    ASSERT_EQ(h.mades.AppendCopy(&made), Status(kStatusOk));
    FeVirtual* const virt =
        i == 0 ? new (std::nothrow) FeVirtualDerived : new (std::nothrow) FeVirtual;
    virt->id = 77;
    virt->name = Str(u"stale");
    ASSERT_EQ(h.virtuals.Append(virt), Status(kStatusOk));
    FeOuter outer;
    outer.cell = FeCell{77, 7};
    outer.count = 77;
    ASSERT_EQ(h.outers.AppendCopy(&outer), Status(kStatusOk));
    FeOuterText outer_text;
    outer_text.whole = whole;
    outer_text.count = 77;
    ASSERT_EQ(h.outer_texts.AppendCopy(&outer_text), Status(kStatusOk));
    FeWithList with_list;
    with_list.a = 77;
    ASSERT_EQ(h.with_lists.AppendCopy(&with_list), Status(kStatusOk));
    h.with_lists.GetAt(h.with_lists.count() - 1)->l.SetTag(7);  // a copy keeps its own tag
    FeKeepsOuter keeps;
    keeps.inner.kept = 77;
    keeps.inner.name = Str(u"stale");
    keeps.count = 77;
    ASSERT_EQ(h.keeps.AppendCopy(&keeps), Status(kStatusOk));
    ASSERT_EQ(h.keeps_array.Append(keeps), Status(kStatusOk));
    h.keeps.GetAt(i)->inner.kept = 77;  // copies leave it
    h.keeps_array[static_cast<int32_t>(i)].inner.kept = 77;
    FeLeftOut left_out;
    left_out.id = 77;
    left_out.name = Str(u"stale");
    left_out.runtime = i == 0 ? 0 : 9;  // the first holds what a new one holds
    ASSERT_EQ(h.left_outs.AppendCopy(&left_out), Status(kStatusOk));
    ASSERT_EQ(h.zeroed_array.Append(FeZeroed{77, 9, 77}), Status(kStatusOk));
    ASSERT_EQ(h.built_array.Append(FeBuilt{77, 9, 77}), Status(kStatusOk));
    FeDerivedWhole derived;
    static_cast<FeWhole&>(derived) = whole;
    derived.more = 77;
    ASSERT_EQ(h.deriveds.AppendCopy(&derived), Status(kStatusOk));
  }
}

// A list or array element whose registered members are all of its state, padding and
// unregistered bytes that hold what a new element holds aside, is read over in its own
// memory, and leaves what a new element that read the same bytes leaves: in its unregistered
// padding byte, in a member its constructor sets otherwise than its default (also where the
// stream lacks that member), nested or as a base part. An element of a type derived from the
// list's is replaced, and so is one whose unregistered state differs from a new element's,
// or whose stream lacks a nested record or list that its default would not replace whole.
TEST_F(FreshElements, AnElementDescribedWholeIsReadOverInPlace) {
  RegisterRecords<FeWhole, FeHidden, FeMade, FeVirtual, FeCell, FeOuter, FeDerivedWhole,
                  FeOuterText, FeWithList, FeKeeps, FeKeepsOuter, FeLeftOut, FeZeroed, FeBuilt,
                  FeWholeHolder>(registry_);
  for (const WholeKind& kind : WholeKinds()) {
    const ZtStructRegBase* const type = registry_.FindType(kind.type);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(internal::SerializerAccess::ReadOverOf(*type).in_place()) << kind.name;
    EXPECT_EQ(internal::SerializerAccess::ReadOverOf(*type).defaults_replace(), !kind.default_keeps)
        << kind.name;
  }
  // The elements of the first table's types hold unregistered state, which a read in place
  // checks element by element. A type that no pointer list or array holds (the holder, a
  // record only shared pointers hold, the node of an intrusive list and a map, whose readers
  // build new nodes) has no plan of its own.
  for (const char* checked : {"FeFlat", "FeRich", "FePoly", "FePlain"}) {
    EXPECT_TRUE(internal::SerializerAccess::ReadOverOf(*registry_.FindType(checked)).in_place())
        << checked;
  }
  for (const char* unplanned : {"FeShared", "FeHolder", "FeNode"}) {
    EXPECT_FALSE(internal::SerializerAccess::ReadOverOf(*registry_.FindType(unplanned)).decided())
        << unplanned;
  }

  FeWholeHolder sent;
  {
    FeWhole whole;
    whole.id = 10;
    whole.name = Str(u"sent");
    ASSERT_EQ(sent.wholes.AppendCopy(&whole), Status(kStatusOk));
    FeHidden hidden;
    hidden.a = 1;
    hidden.b = 10;
    ASSERT_EQ(sent.hiddens.AppendCopy(&hidden), Status(kStatusOk));
    FeMade made;
    made.id = 10;
    made.made = GUID{10, 1, 1, {1}};
    ASSERT_EQ(sent.mades.AppendCopy(&made), Status(kStatusOk));
    FeVirtual virt;
    virt.id = 10;
    ASSERT_EQ(sent.virtuals.AppendCopy(&virt), Status(kStatusOk));
    FeOuter outer;
    outer.cell = FeCell{10, 1};
    outer.count = 10;
    ASSERT_EQ(sent.outers.AppendCopy(&outer), Status(kStatusOk));
    FeOuterText outer_text;
    outer_text.whole = whole;
    outer_text.count = 10;
    ASSERT_EQ(sent.outer_texts.AppendCopy(&outer_text), Status(kStatusOk));
    FeWithList with_list;
    with_list.a = 10;
    ASSERT_EQ(sent.with_lists.AppendCopy(&with_list), Status(kStatusOk));
    FeDerivedWhole derived;
    static_cast<FeWhole&>(derived) = whole;
    derived.more = 10;
    ASSERT_EQ(sent.deriveds.AppendCopy(&derived), Status(kStatusOk));
    FeKeepsOuter keeps;
    keeps.inner.kept = 10;
    keeps.count = 10;
    ASSERT_EQ(sent.keeps.AppendCopy(&keeps), Status(kStatusOk));
    sent.keeps.GetAt(0)->inner.kept = 10;
    ASSERT_EQ(sent.keeps_array.Append(*sent.keeps.GetAt(0)), Status(kStatusOk));
    sent.keeps_array[0].inner.kept = 10;
    for (const uint32_t id : {10u, 11u}) {
      FeLeftOut left_out;
      left_out.id = id;
      ASSERT_EQ(sent.left_outs.AppendCopy(&left_out), Status(kStatusOk));
    }
    ASSERT_EQ(sent.zeroed_array.Append(FeZeroed{10, 0, 10}), Status(kStatusOk));
    ASSERT_EQ(sent.built_array.Append(FeBuilt{10, 0, 10}), Status(kStatusOk));
  }
  // A stream whose elements lack a member: the one the constructor sets otherwise, a list
  // whose old tag must not stay, and a nested record whose assignment keeps a member.
  const Bytes lacking_keeps = test::Struct({test::Member("count", "DWORD", test::U32(10))});
  const Bytes lacking = test::TopLevel(
      "FeWholeHolder",
      test::Struct({test::Member("mades", "ZtListZtNew<FeMade>",
                                 test::Words({0, 1, NameHash("FeMade"), 1}) +
                                     test::Struct({test::Member("id", "DWORD", test::U32(10)),
                                                   test::Member("name", "ZTUString",
                                                                test::Utf16z(u"lacking"))})),
                    test::Member("with_lists", "ZtListZtNew<FeWithList>",
                                 test::Words({0, 1, NameHash("FeWithList"), 1}) +
                                     test::Struct({test::Member("a", "DWORD", test::U32(10))})),
                    test::Member("keeps", "ZtListZtNew<FeKeepsOuter>",
                                 test::Words({0, 1, NameHash("FeKeepsOuter"), 1}) + lacking_keeps),
                    test::Member("keeps_array", "ZtArray<FeKeepsOuter>",
                                 test::Words({1, NameHash("FeKeepsOuter"), 1}) + lacking_keeps),
                    test::Member("built_array", "ZtArray<FeBuilt>",
                                 test::Words({1, NameHash("FeBuilt"), 1}) +
                                     test::Struct({test::Member("a", "BYTE", test::Bytes{10})}))}));
  for (const Bytes& bytes : {test::Write(&sent, "FeWholeHolder", registry_), lacking}) {
    for (const bool plans : {true, false}) {
      FeWholeHolder fresh;
      ASSERT_EQ(Read(bytes, fresh, plans), Status(kStatusOk));
      for (const uint32_t held : {1u, 2u}) {
        SCOPED_TRACE(testing::Message()
                     << held << " held, " << (plans ? "plans" : "member by member"));
        FeWholeHolder over;
        DirtyWhole(over, held);
        std::vector<const void*> firsts;
        for (const WholeKind& kind : WholeKinds()) firsts.push_back(kind.first(over));
        ASSERT_EQ(Read(bytes, over, plans), Status(kStatusOk));
        for (size_t k = 0; k < WholeKinds().size(); ++k) {
          const WholeKind& kind = WholeKinds()[k];
          EXPECT_EQ(kind.show(over), kind.show(fresh)) << kind.name;
          // The derived element cannot stay; the others keep their memory.
          const bool derived = std::string(kind.type) == "FeVirtual";
          if (kind.first(fresh) != nullptr && !derived) {
            EXPECT_EQ(kind.first(over), firsts[k]) << kind.name;
          }
        }
      }
    }
  }
}

// An array whose elements are read over in place, meeting a failing element: the elements
// before it are read, and it and the ones after it are as the array constructs them.
TEST_F(FreshElements, AFailingArrayElementLeavesTheRestAsConstructed) {
  RegisterRecords<FeWhole, FeHidden, FeMade, FeVirtual, FeCell, FeOuter, FeDerivedWhole,
                  FeOuterText, FeWithList, FeKeeps, FeKeepsOuter, FeLeftOut, FeZeroed, FeBuilt,
                  FeWholeHolder>(registry_);
  const auto element = [](uint32_t tag, uint32_t count) {
    return test::Entry(tag, {test::Member("count", "DWORD", test::U32(count))});
  };
  const Bytes bytes = test::TopLevel(
      "FeWholeHolder",
      test::Struct({test::Member("keeps_array", "ZtArray<FeKeepsOuter>",
                                 test::Words({3, NameHash("FeKeepsOuter"), 1}) + element(0, 10) +
                                     element(1, 11) + element(0, 12))}));
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    FeWholeHolder over;
    DirtyWhole(over, 3);
    EXPECT_EQ(Read(bytes, over, plans), Status(kStatusBadData));
    ASSERT_EQ(over.keeps_array.count(), 3);
    FeKeepsOuter first;
    first.count = 10;
    EXPECT_EQ(Show(over.keeps_array[0]), Show(first));
    for (const int32_t i : {1, 2}) EXPECT_EQ(Show(over.keeps_array[i]), Show(FeKeepsOuter{})) << i;
  }
}

// A failing element that took some of its members before it failed, in an array that held
// none, fewer or as many elements as the stream: it is left as the array constructs it, after
// the element before it read, whatever the array held, elements with special members of their
// own and byte-copied ones alike.
TEST_F(FreshElements, AFailingArrayElementIsLeftAsConstructedWhateverTheArrayHeld) {
  RegisterRecords<FeWhole, FeHidden, FeMade, FeVirtual, FeCell, FeOuter, FeDerivedWhole,
                  FeOuterText, FeWithList, FeKeeps, FeKeepsOuter, FeLeftOut, FeZeroed, FeBuilt,
                  FeWholeHolder>(registry_);
  // The second element's first member is read, its second one is too short.
  const auto two = [](const char* member, const char* type, const Bytes& good, const Bytes& bad) {
    return test::TopLevel(
        "FeWholeHolder",
        test::Struct({test::Member(member, std::string("ZtArray<") + type + ">",
                                   test::Words({2, NameHash(type), 1}) + good + bad)}));
  };
  FeKeepsOuter keeps_read;
  keeps_read.count = 10;
  struct Case {
    const char* name;
    Bytes bytes;
    std::function<std::string(const FeWholeHolder&)> show;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"special members",
       two("keeps_array", "FeKeepsOuter",
           test::Struct({test::Member("count", "DWORD", test::U32(10))}),
           test::Struct({test::Member("count", "DWORD", test::U32(5)),
                         test::Member("inner", "FeKeeps", test::Bytes{1, 2})})),
       [](const FeWholeHolder& h) { return Show(h.keeps_array); },
       " " + Show(keeps_read) + " " + Show(FeKeepsOuter{})},
      {"byte-copied",
       two("built_array", "FeBuilt",
           test::Struct({test::Member("a", "BYTE", test::Bytes{10}),
                         test::Member("b", "DWORD", test::U32(10))}),
           test::Struct({test::Member("a", "BYTE", test::Bytes{5}),
                         test::Member("b", "DWORD", test::Bytes{1, 2})})),
       [](const FeWholeHolder& h) { return Show(h.built_array); },
       " " + Show(FeBuilt{10, 7, 10}) + " " + Show(FeBuilt{})},
  };
  for (const Case& c : cases) {
    for (const bool plans : {true, false}) {
      for (const uint32_t held : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << held << " held, "
                                        << (plans ? "plans" : "member by member"));
        FeWholeHolder over;
        DirtyWhole(over, held);
        EXPECT_EQ(Read(c.bytes, over, plans), Status(kStatusBadData));
        EXPECT_EQ(c.show(over), c.expected);
      }
    }
  }
}

// A type whose padding a read over sets again keeps a new record of its own to take those
// bytes from, made when the type is registered: no read is charged for it, so the first read
// over an element of the type fits the limit the later ones fit.
TEST(FreshElementsBudget, TheFirstReadOfATypeIsChargedWhatTheNextOnesAre) {
  FePaddedHolder sent;
  FePadded item;
  item.a = 1;
  ASSERT_EQ(sent.items.AppendCopy(&item), Status(kStatusOk));
  TypeRegistry read_before;
  RegisterRecords<FePadded, FePaddedHolder>(read_before);
  const Bytes bytes = test::Write(&sent, "FePaddedHolder", read_before);
  const auto read_under = [&](const TypeRegistry& registry, uint64_t limit) {
    FePaddedHolder over;
    EXPECT_EQ(over.items.AppendCopy(&item), Status(kStatusOk));
    const ReadLimit budget(limit);
    return test::Read(bytes, &over, "FePaddedHolder", registry);
  };
  ASSERT_EQ(read_under(read_before, UINT64_MAX), Status(kStatusOk));
  ASSERT_TRUE(internal::SerializerAccess::ReadOverOf(*read_before.FindType("FePadded")).in_place());
  uint64_t least = 0;
  while (read_under(read_before, least).failed()) {
    least += 16;
    ASSERT_LT(least, uint64_t{1} << 20);
  }
  // A registry no read has used yet: its first read fits the same limit.
  TypeRegistry never_read;
  RegisterRecords<FePadded, FePaddedHolder>(never_read);
  EXPECT_EQ(read_under(never_read, least), Status(kStatusOk));
  EXPECT_TRUE(internal::SerializerAccess::ReadOverOf(*never_read.FindType("FePadded")).in_place());
}

}  // namespace

// A text, and a list whose default keeps its tag: an element read in place whose stream lacks
// the list is read again into a renewed element.
struct FeTextList {
  ZTUString name;
  ZtListZtNew<ZTUString> l;
};
struct FeTextListHolder {
  ZtListZtNew<FeTextList> items;
};
ZT_RECORD_TYPE(FeTextList);
ZT_RECORD_TYPE(FeTextListHolder);
ZT_DESCRIBE(FeTextList) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(l, "ZtListZtNew<ZTUString>");
}
ZT_DESCRIBE(FeTextListHolder) { ZT_MEMBER(items, "ZtListZtNew<FeTextList>"); }

namespace {

// Elements read in place and then read again into renewed ones, over elements whose texts have
// no buffer: the read needs what a read into new elements needs, so it fails under the limit
// that read fails under, and keeps no more heap than that limit.
TEST(FreshElementsBudget, AReadMadeAgainKeepsNoMoreHeapThanItsLimit) {
  TypeRegistry registry;
  RegisterRecords<FeTextList, FeTextListHolder>(registry);
  ASSERT_TRUE(internal::SerializerAccess::ReadOverOf(*registry.FindType("FeTextList")).in_place());
  ASSERT_FALSE(
      internal::SerializerAccess::ReadOverOf(*registry.FindType("FeTextList")).defaults_replace());
  constexpr uint32_t kCount = 16;
  const std::u16string text(2000, u'x');  // a buffer of about 4 KiB each
  Bytes elements;
  for (uint32_t i = 0; i < kCount; ++i) {
    elements = elements + test::Struct({test::Member("name", "ZTUString", test::Utf16z(text))});
  }
  const Bytes bytes = test::TopLevel(
      "FeTextListHolder",
      test::Struct({test::Member("items", "ZtListZtNew<FeTextList>",
                                 test::Words({0, kCount, NameHash("FeTextList"), 1}) + elements)}));
  constexpr uint64_t kLimit = uint64_t{16} << 10;  // room for a few of the texts, not all
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    internal::SerializerAccess::UsePlans(plans);
    FeTextListHolder fresh;
    {
      const ReadLimit limit(kLimit);
      EXPECT_EQ(test::Read(bytes, &fresh, "FeTextListHolder", registry), Status(kStatusBadData));
    }
    FeTextListHolder over;
    for (uint32_t i = 0; i < kCount; ++i) {
      const FeTextList empty;
      ASSERT_EQ(over.items.AppendCopy(&empty), Status(kStatusOk));
    }
    Status status;
    size_t kept = 0;
    {
      test::HeapProbe heap;
      {
        const ReadLimit limit(kLimit);
        status = test::Read(bytes, &over, "FeTextListHolder", registry);
      }
      kept = heap.live_chunk_bytes();
    }
    EXPECT_EQ(status, Status(kStatusBadData));
    EXPECT_LE(kept, kLimit);
  }
  internal::SerializerAccess::UsePlans(true);
}

}  // namespace

// A list the stream leaves out, whose default keeps its tag, beside a text the constructor
// gives a buffer of its own.
struct FeBuiltText {
  ZTUString text;
  ZtListZtNew<ZTUString> l;
  FeBuiltText() { static_cast<void>(text.Assign(std::u16string(1000, u'b').c_str())); }
  FeBuiltText(const FeBuiltText&) = default;
  FeBuiltText& operator=(const FeBuiltText&) = default;
};
struct FeBuiltTextHolder {
  ZtListZtNew<FeBuiltText> items;
};
ZT_RECORD_TYPE(FeBuiltText);
ZT_RECORD_TYPE(FeBuiltTextHolder);
ZT_DESCRIBE(FeBuiltText) {
  ZT_MEMBER(text, "ZTUString");
  ZT_MEMBER(l, "ZtListZtNew<ZTUString>");
}
ZT_DESCRIBE(FeBuiltTextHolder) { ZT_MEMBER(items, "ZtListZtNew<FeBuiltText>"); }

namespace {

// Elements whose stream leaves every member out, read over as many held ones: each is read in
// place, takes the list's default, and is read again into a renewed element, whose constructor
// takes a text buffer. That element is charged as a read into a new record charges it, so the
// read fails under the limit that one fails under, asking the heap for no more on the way.
TEST(FreshElementsBudget, ARenewedElementIsChargedToTheRead) {
  TypeRegistry registry;
  RegisterRecords<FeBuiltText, FeBuiltTextHolder>(registry);
  constexpr uint32_t kCount = 2000;
  Bytes elements;
  for (uint32_t i = 0; i < kCount; ++i) elements = elements + test::Struct({});
  const Bytes bytes = test::TopLevel(
      "FeBuiltTextHolder", test::Struct({test::Member(
                               "items", "ZtListZtNew<FeBuiltText>",
                               test::Words({0, kCount, NameHash("FeBuiltText"), 1}) + elements)}));
  constexpr uint64_t kLimit = 200000;  // room for about a hundred of the texts
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    internal::SerializerAccess::UsePlans(plans);
    FeBuiltTextHolder fresh;
    {
      const ReadLimit limit(kLimit);
      EXPECT_EQ(test::Read(bytes, &fresh, "FeBuiltTextHolder", registry), Status(kStatusBadData));
    }
    FeBuiltTextHolder over;
    for (uint32_t i = 0; i < kCount; ++i) {
      const FeBuiltText held;
      ASSERT_EQ(over.items.AppendCopy(&held), Status(kStatusOk));
    }
    test::HeapProbe heap;
    {
      const ReadLimit limit(kLimit);
      EXPECT_EQ(test::Read(bytes, &over, "FeBuiltTextHolder", registry), Status(kStatusBadData));
    }
    EXPECT_LE(heap.total_bytes(), kLimit);
  }
  internal::SerializerAccess::UsePlans(true);
}

}  // namespace

// Counts how many of it are constructed.
struct FeCounted {
  static inline int constructed = 0;
  uint32_t id = 0;
  ZTUString name;
  FeCounted() { ++constructed; }
  FeCounted(const FeCounted& other) : id(other.id), name(other.name) { ++constructed; }
  FeCounted& operator=(const FeCounted&) = default;
};
struct FeCountedHolder {
  ZtListZtNew<FeCounted> list;
  ZtArray<FeCounted> array;
};
ZT_RECORD_TYPE(FeCounted);
ZT_RECORD_TYPE(FeCountedHolder);
ZT_DESCRIBE(FeCounted) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FeCountedHolder) {
  ZT_MEMBER(list, "ZtListZtNew<FeCounted>");
  ZT_MEMBER(array, "ZtArray<FeCounted>");
}

namespace {

// A list and an array read over as many elements as they hold, of a type read over in place:
// no element is constructed, each is read where it lies.
TEST(FreshElementsInPlace, HeldElementsAreReadWhereTheyLie) {
  TypeRegistry registry;
  RegisterRecords<FeCounted, FeCountedHolder>(registry);
  ASSERT_TRUE(internal::SerializerAccess::ReadOverOf(*registry.FindType("FeCounted")).in_place());
  constexpr uint32_t kCount = 3;
  FeCountedHolder sent;
  for (uint32_t i = 0; i < kCount; ++i) {
    FeCounted e;
    e.id = 10 + i;
    ASSERT_EQ(e.name.Assign(u"sent"), Status(kStatusOk));
    ASSERT_EQ(sent.list.AppendCopy(&e), Status(kStatusOk));
    ASSERT_EQ(sent.array.Append(e), Status(kStatusOk));
  }
  const Bytes bytes = test::Write(&sent, "FeCountedHolder", registry);
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    internal::SerializerAccess::UsePlans(plans);
    FeCountedHolder over;
    for (uint32_t i = 0; i < kCount; ++i) {
      FeCounted e;
      ASSERT_EQ(e.name.Assign(u"held"), Status(kStatusOk));
      ASSERT_EQ(over.list.AppendCopy(&e), Status(kStatusOk));
      ASSERT_EQ(over.array.Append(e), Status(kStatusOk));
    }
    FeCounted::constructed = 0;
    EXPECT_EQ(test::Read(bytes, &over, "FeCountedHolder", registry), Status(kStatusOk));
    EXPECT_EQ(FeCounted::constructed, 0);
    ASSERT_EQ(over.list.count(), kCount);
    ASSERT_EQ(over.array.count(), static_cast<int32_t>(kCount));
    for (uint32_t i = 0; i < kCount; ++i) {
      EXPECT_EQ(over.list.GetAt(i)->id, 10 + i);
      EXPECT_EQ(over.array[static_cast<int32_t>(i)].id, 10 + i);
    }
  }
  internal::SerializerAccess::UsePlans(true);
}

}  // namespace

// A fixed array of records whose assignment keeps a member: the array takes its default, an
// assignment to each record, before its entry overlays the records it carries.
struct FeKeepsCells {
  FeKeeps cells[2];
};
struct FeKeepsCellsHolder {
  ZtListZtNew<FeKeepsCells> list;
  ZtArray<FeKeepsCells> array;
};
ZT_RECORD_TYPE(FeKeepsCells);
ZT_RECORD_TYPE(FeKeepsCellsHolder);
ZT_DESCRIBE(FeKeepsCells) { ZT_MEMBER(cells, "FeKeeps"); }
ZT_DESCRIBE(FeKeepsCellsHolder) {
  ZT_MEMBER(list, "ZtListZtNew<FeKeepsCells>");
  ZT_MEMBER(array, "ZtArray<FeKeepsCells>");
}

namespace {

// A held element with a member whose read may keep some of what it held is renewed, not read
// in place: read from an array entry that carries one record of two, the second record keeps
// none of the 99 it held, and holds 0 as in a new element.
TEST(FreshElementsInPlace, AMemberWhoseReadKeepsStateRenewsItsElement) {
  TypeRegistry registry;
  RegisterRecords<FeKeeps, FeKeepsCells, FeKeepsCellsHolder>(registry);
  const Bytes short_entry = test::Struct({test::Member(
      "cells", "FeKeeps",
      test::Entry(MemberKey("cells", "FeKeeps"), {test::Member("kept", "DWORD", test::U32(10))}))});
  const uint32_t hash = NameHash("FeKeepsCells");
  const Bytes bytes = test::TopLevel(
      "FeKeepsCellsHolder", test::Struct({test::Member("list", "ZtListZtNew<FeKeepsCells>",
                                                       test::Words({0, 1, hash, 1}) + short_entry),
                                          test::Member("array", "ZtArray<FeKeepsCells>",
                                                       test::Words({1, hash, 1}) + short_entry)}));
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    const test::UsingPlans using_plans(plans);
    FeKeepsCellsHolder over;
    const FeKeepsCells held;
    ASSERT_EQ(over.list.AppendCopy(&held), Status(kStatusOk));
    ASSERT_EQ(over.array.Append(held), Status(kStatusOk));
    over.list.GetAt(0)->cells[1].kept = 99;
    over.array[0].cells[1].kept = 99;
    ASSERT_EQ(test::Read(bytes, &over, "FeKeepsCellsHolder", registry), Status(kStatusOk));
    ASSERT_EQ(over.list.count(), 1u);
    ASSERT_EQ(over.array.count(), 1);
    for (const FeKeepsCells* e : {over.list.GetAt(0), &over.array[0]}) {
      EXPECT_EQ(e->cells[0].kept, 10u);
      EXPECT_EQ(e->cells[1].kept, 0u);
    }
  }
}

}  // namespace

// An unregistered shared pointer between two registered 64-bit values: a run no member covers
// exactly as long as the record's alignment.
struct FeSharedBetween {
  uint64_t a = 0;
  TPtr<FeShared> shared;  // not registered
  uint64_t b = 0;
};
struct FeSharedBetweenHolder {
  ZtArray<FeSharedBetween> array;
};
ZT_RECORD_TYPE(FeSharedBetween);
ZT_RECORD_TYPE(FeSharedBetweenHolder);
ZT_DESCRIBE(FeSharedBetween) {
  ZT_MEMBER(a, "ULONGLONG");
  ZT_MEMBER(b, "ULONGLONG");
}
ZT_DESCRIBE(FeSharedBetweenHolder) { ZT_MEMBER(array, "ZtArray<FeSharedBetween>"); }

namespace {

// A run as long as the alignment may hold a pointer, so a held element must match a new one
// there to be read in place: one holding a shared object is renewed, which releases the
// object, rather than having its pointer set again to the new element's null.
TEST(FreshElementsInPlace, AnElementHoldingAnotherPointerThanANewOneIsRenewed) {
  TypeRegistry registry;
  RegisterRecords<FeSharedBetween, FeSharedBetweenHolder>(registry);
  static_assert(sizeof(TPtr<FeShared>) == alignof(FeSharedBetween));
  ASSERT_TRUE(
      internal::SerializerAccess::ReadOverOf(*registry.FindType("FeSharedBetween")).in_place());
  FeSharedBetweenHolder sent;
  ASSERT_EQ(sent.array.Append(FeSharedBetween{1, {}, 2}), Status(kStatusOk));
  const Bytes bytes = test::Write(&sent, "FeSharedBetweenHolder", registry);
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    const test::UsingPlans using_plans(plans);
    const TPtr<FeShared> object = Shared(5, 6);
    FeSharedBetweenHolder over;
    ASSERT_EQ(over.array.Append(FeSharedBetween{}), Status(kStatusOk));
    over.array[0].shared = object;
    ASSERT_EQ(internal::RefCount(*object).load(), 2);
    ASSERT_EQ(test::Read(bytes, &over, "FeSharedBetweenHolder", registry), Status(kStatusOk));
    ASSERT_EQ(over.array.count(), 1);
    EXPECT_EQ(over.array[0].a, 1u);
    EXPECT_EQ(over.array[0].b, 2u);
    EXPECT_EQ(over.array[0].shared.get(), nullptr);
    EXPECT_EQ(internal::RefCount(*object).load(), 1)
        << "the element let its shared object go unreleased";
  }
}

}  // namespace

// An element holding a list of elements whose default keeps state.
struct FeInner {
  uint32_t x = 0;
  ZtListZtNew<ZTUString> l;
};
struct FeOuterCounted {
  static inline int constructed = 0;
  uint32_t a = 0;
  ZtListZtNew<FeInner> inners;
  FeOuterCounted() { ++constructed; }
  FeOuterCounted(const FeOuterCounted& other) : a(other.a), inners(other.inners) { ++constructed; }
  FeOuterCounted& operator=(const FeOuterCounted&) = default;
};
struct FeOuterCountedHolder {
  ZtListZtNew<FeOuterCounted> outers;
};
ZT_RECORD_TYPE(FeInner);
ZT_RECORD_TYPE(FeOuterCounted);
ZT_RECORD_TYPE(FeOuterCountedHolder);
ZT_DESCRIBE(FeInner) {
  ZT_MEMBER(x, "DWORD");
  ZT_MEMBER(l, "ZtListZtNew<ZTUString>");
}
ZT_DESCRIBE(FeOuterCounted) {
  ZT_MEMBER(a, "DWORD");
  ZT_MEMBER(inners, "ZtListZtNew<FeInner>");
}
ZT_DESCRIBE(FeOuterCountedHolder) { ZT_MEMBER(outers, "ZtListZtNew<FeOuterCounted>"); }

namespace {

// Held elements whose own members are all in the stream, holding elements that take a default
// keeping state: the inner elements are read again as renewed ones, the outer ones only once,
// where they lie.
TEST(FreshElementsInPlace, AnInnerElementsDefaultDoesNotRenewItsHolder) {
  TypeRegistry registry;
  RegisterRecords<FeInner, FeOuterCounted, FeOuterCountedHolder>(registry);
  ASSERT_TRUE(
      internal::SerializerAccess::ReadOverOf(*registry.FindType("FeOuterCounted")).in_place());
  constexpr uint32_t kCount = 10;
  const Bytes inner = test::Struct({test::Member("x", "DWORD", test::U32(1))});  // no `l`
  Bytes outers;
  for (uint32_t i = 0; i < kCount; ++i) {
    outers =
        outers +
        test::Struct({test::Member("a", "DWORD", test::U32(i)),
                      test::Member("inners", "ZtListZtNew<FeInner>",
                                   test::Words({0, 2, NameHash("FeInner"), 1}) + inner + inner)});
  }
  const Bytes bytes = test::TopLevel(
      "FeOuterCountedHolder",
      test::Struct(
          {test::Member("outers", "ZtListZtNew<FeOuterCounted>",
                        test::Words({0, kCount, NameHash("FeOuterCounted"), 1}) + outers)}));
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    internal::SerializerAccess::UsePlans(plans);
    FeOuterCountedHolder over;
    for (uint32_t i = 0; i < kCount; ++i) {
      FeOuterCounted* const outer = internal::ZtListElement<FeOuterCounted>::NewDefault();
      ASSERT_NE(outer, nullptr);
      ASSERT_EQ(over.outers.Append(outer), Status(kStatusOk));
      const FeInner held;
      ASSERT_EQ(outer->inners.AppendCopy(&held), Status(kStatusOk));
    }
    FeOuterCounted::constructed = 0;
    EXPECT_EQ(test::Read(bytes, &over, "FeOuterCountedHolder", registry), Status(kStatusOk));
    EXPECT_EQ(FeOuterCounted::constructed, 0);
    ASSERT_EQ(over.outers.count(), kCount);
    EXPECT_EQ(over.outers.GetAt(kCount - 1)->inners.count(), 2u);
  }
  internal::SerializerAccess::UsePlans(true);
}

}  // namespace

// A text the description leaves out, which the constructor fills: an element holding another
// (or none) is renewed before a read, one holding what a new element holds is read over.
struct FeCached {
  uint32_t id = 0;
  ZTUString name;
  ZTUString cache;  // not registered
  FeCached() { static_cast<void>(cache.Assign(u"a cached default")); }
  FeCached(const FeCached&) = default;
  FeCached& operator=(const FeCached&) = default;
};
struct FeCachedHolder {
  ZtListZtNew<FeCached> items;
};
ZT_RECORD_TYPE(FeCached);
ZT_RECORD_TYPE(FeCachedHolder);
ZT_DESCRIBE(FeCached) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FeCachedHolder) { ZT_MEMBER(items, "ZtListZtNew<FeCached>"); }

namespace {

// A type registered while the heap refuses requests: the new record it would keep to compare
// elements with lacks what its constructor could not allocate, so the type renews every
// element. An element that has lost its cached text is renewed by a read as it would be had
// the type been registered with memory to spare.
TEST(FreshElementsDecision, ATypeRegisteredWhileTheHeapRefusesStillRenewsWhatANewOneLacks) {
  TypeRegistry registry;
  {
    test::HeapProbe heap;
    heap.FailAll();
    RegisterRecords<FeCached, FeCachedHolder>(registry);
  }
  EXPECT_FALSE(internal::SerializerAccess::ReadOverOf(*registry.FindType("FeCached")).in_place());
  FeCachedHolder sent;
  FeCached item;
  item.id = 10;
  ASSERT_EQ(sent.items.AppendCopy(&item), Status(kStatusOk));
  const Bytes bytes = test::Write(&sent, "FeCachedHolder", registry);
  FeCachedHolder fresh;
  ASSERT_EQ(test::Read(bytes, &fresh, "FeCachedHolder", registry), Status(kStatusOk));
  ASSERT_EQ(fresh.items.count(), 1u);
  FeCachedHolder over;
  ASSERT_EQ(over.items.AppendCopy(&item), Status(kStatusOk));
  over.items.GetAt(0)->cache = ZTUString();  // lost: no buffer, as the refused record's
  ASSERT_EQ(test::Read(bytes, &over, "FeCachedHolder", registry), Status(kStatusOk));
  ASSERT_EQ(over.items.count(), 1u);
  EXPECT_EQ(over.items.GetAt(0)->cache.ToUtf8(), fresh.items.GetAt(0)->cache.ToUtf8());
}

}  // namespace
}  // namespace zt

namespace zt {

// A one-byte field the description leaves out, between two registered members: a run no
// member covers of a single byte.
struct FeOneByte {
  uint8_t a = 0;
  uint8_t hidden = 0;  // not registered
  uint16_t b = 0;
  uint32_t c = 0;
};
// Two described base parts, the second at offset 16, the first with a shared pointer its
// description leaves out.
struct FeFirstBase {
  TPtr<FeShared> shared;  // not registered
  uint64_t a = 0;
};
struct FeSecondBase {
  uint64_t b = 0;
};
struct FeTwoBases : FeFirstBase, FeSecondBase {};
// A handle the description leaves out, which the destructor releases, and padding.
struct FeHandle {
  static inline int constructed = 0;
  static inline int released = 0;
  uint32_t id = 0;
  uint32_t handle = 0;  // not registered; a copy takes none
  uint8_t flag = 0;     // then 7 bytes of padding
  ZTUString name;
  FeHandle() { ++constructed; }
  FeHandle(const FeHandle& other) : id(other.id), flag(other.flag), name(other.name) {
    ++constructed;
  }
  FeHandle& operator=(const FeHandle& other) {
    id = other.id;
    flag = other.flag;
    name = other.name;
    return *this;
  }
  ~FeHandle() {
    if (handle != 0) ++released;
  }
};
struct FeDecidedHolder {
  ZtListZtNew<FeOneByte> one_bytes;
  ZtArray<FeTwoBases> two_bases;
  ZtListZtNew<FeHandle> handles;
};
ZT_RECORD_TYPE(FeOneByte);
ZT_RECORD_TYPE(FeFirstBase);
ZT_RECORD_TYPE(FeSecondBase);
ZT_RECORD_TYPE(FeTwoBases);
ZT_RECORD_TYPE(FeHandle);
ZT_RECORD_TYPE(FeDecidedHolder);
ZT_DESCRIBE(FeOneByte) {
  ZT_MEMBER(a, "BYTE");
  ZT_MEMBER(b, "WORD");
  ZT_MEMBER(c, "DWORD");
}
ZT_DESCRIBE(FeFirstBase) { ZT_MEMBER(a, "ULONGLONG"); }
ZT_DESCRIBE(FeSecondBase) { ZT_MEMBER(b, "ULONGLONG"); }
ZT_DESCRIBE(FeTwoBases) {
  ZT_BASE(FeFirstBase);
  ZT_BASE(FeSecondBase);
}
ZT_DESCRIBE(FeHandle) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(flag, "BYTE");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(FeDecidedHolder) {
  ZT_MEMBER(one_bytes, "ZtListZtNew<FeOneByte>");
  ZT_MEMBER(two_bases, "ZtArray<FeTwoBases>");
  ZT_MEMBER(handles, "ZtListZtNew<FeHandle>");
}

namespace {

class FreshElementsLeftOut : public ::testing::Test {
 protected:
  FreshElementsLeftOut() {
    RegisterRecords<FeShared, FeOneByte, FeFirstBase, FeSecondBase, FeTwoBases, FeHandle,
                    FeDecidedHolder>(registry_);
  }
  TypeRegistry registry_;
};

// A one-byte run no member covers is still a run: a held element whose left-out byte differs
// from a new one's ends with the new one's 0, not its own value.
TEST_F(FreshElementsLeftOut, AOneByteFieldEndsAsANewRecordHasIt) {
  static_assert(offsetof(FeOneByte, hidden) == 1 && offsetof(FeOneByte, b) == 2);
  static_assert(alignof(FeOneByte) == 4);
  ASSERT_TRUE(internal::SerializerAccess::ReadOverOf(*registry_.FindType("FeOneByte")).in_place());
  FeDecidedHolder sent;
  const FeOneByte one{1, 0, 2, 3};
  ASSERT_EQ(sent.one_bytes.AppendCopy(&one), Status(kStatusOk));
  const Bytes bytes = test::Write(&sent, "FeDecidedHolder", registry_);
  FeDecidedHolder over;
  const FeOneByte held{7, 9, 7, 7};
  ASSERT_EQ(over.one_bytes.AppendCopy(&held), Status(kStatusOk));
  ASSERT_EQ(test::Read(bytes, &over, "FeDecidedHolder", registry_), Status(kStatusOk));
  ASSERT_EQ(over.one_bytes.count(), 1u);
  const FeOneByte& read = *over.one_bytes.GetAt(0);
  EXPECT_EQ(read.a, 1);
  EXPECT_EQ(read.hidden, 0) << "the left-out byte kept the held element's value";
  EXPECT_EQ(read.b, 2);
  EXPECT_EQ(read.c, 3u);
}

// The members of a base part lie at the part's offset: a held element of a type with two
// described bases, holding a shared object in the first base's left-out pointer, is renewed
// and lets the object go, though the second base's member holds what a new element's holds.
TEST_F(FreshElementsLeftOut, ABasePartsMembersLieAtItsOffset) {
  const FeTwoBases layout;
  ASSERT_EQ(reinterpret_cast<const char*>(static_cast<const FeSecondBase*>(&layout)),
            reinterpret_cast<const char*>(&layout) + 16);
  ASSERT_TRUE(internal::SerializerAccess::ReadOverOf(*registry_.FindType("FeTwoBases")).in_place());
  FeDecidedHolder sent;
  FeTwoBases two;
  two.a = 1;
  ASSERT_EQ(sent.two_bases.Append(two), Status(kStatusOk));
  const Bytes bytes = test::Write(&sent, "FeDecidedHolder", registry_);
  const TPtr<FeShared> object = Shared(5, 6);
  FeDecidedHolder over;
  ASSERT_EQ(over.two_bases.Append(FeTwoBases{}), Status(kStatusOk));
  over.two_bases[0].shared = object;
  ASSERT_EQ(internal::RefCount(*object).load(), 2);
  ASSERT_EQ(test::Read(bytes, &over, "FeDecidedHolder", registry_), Status(kStatusOk));
  ASSERT_EQ(over.two_bases.count(), 1);
  EXPECT_EQ(over.two_bases[0].a, 1u);
  EXPECT_EQ(over.two_bases[0].b, 0u);
  EXPECT_EQ(over.two_bases[0].shared.get(), nullptr);
  EXPECT_EQ(internal::RefCount(*object).load(), 1) << "the element kept its shared object";
}

// A 4-byte handle left out of the description, in a run shorter than the alignment: a held
// element holding one is renewed, so that its destructor releases it; one holding what a new
// element holds there is read where it lies, whatever its padding holds, which ends as a
// new element's.
TEST_F(FreshElementsLeftOut, AHandleLeftOutIsReleasedAndPaddingIsSetAgain) {
  const FeHandle layout;
  const auto at = [&](const void* member) {
    return static_cast<size_t>(static_cast<const char*>(member) -
                               reinterpret_cast<const char*>(&layout));
  };
  ASSERT_EQ(at(&layout.handle), 4u);
  ASSERT_EQ(alignof(FeHandle), 8u);
  // The padding after `flag`, up to `name`.
  const size_t padding_at = at(&layout.flag) + 1;
  const size_t padding_size = at(&layout.name) - padding_at;
  ASSERT_EQ(padding_size, 7u);
  ASSERT_TRUE(internal::SerializerAccess::ReadOverOf(*registry_.FindType("FeHandle")).in_place());
  constexpr uint32_t kCount = 2;
  FeDecidedHolder sent;
  for (uint32_t i = 0; i < kCount; ++i) {
    FeHandle e;
    e.id = 10 + i;
    e.flag = 1;
    ASSERT_EQ(sent.handles.AppendCopy(&e), Status(kStatusOk));
  }
  const Bytes bytes = test::Write(&sent, "FeDecidedHolder", registry_);
  struct Case {
    const char* name;
    uint32_t handle;  // what each held element holds
    int renewed;
  };
  for (const Case& c : {Case{"handles held", 7, 2}, Case{"no handle held", 0, 0}}) {
    SCOPED_TRACE(c.name);
    FeDecidedHolder over;
    for (uint32_t i = 0; i < kCount; ++i) {
      FeHandle* const e = internal::ZtListElement<FeHandle>::NewDefault();
      ASSERT_NE(e, nullptr);
      ASSERT_EQ(over.handles.Append(e), Status(kStatusOk));
      e->handle = c.handle == 0 ? 0 : c.handle + i;
      std::memset(reinterpret_cast<char*>(e) + padding_at, 0xEE, padding_size);
    }
    const void* const first = over.handles.GetAt(0);
    FeHandle::constructed = 0;
    FeHandle::released = 0;
    ASSERT_EQ(test::Read(bytes, &over, "FeDecidedHolder", registry_), Status(kStatusOk));
    EXPECT_EQ(FeHandle::released, c.renewed);
    EXPECT_EQ(FeHandle::constructed, c.renewed);
    ASSERT_EQ(over.handles.count(), kCount);
    EXPECT_EQ(over.handles.GetAt(0), first);
    for (uint32_t i = 0; i < kCount; ++i) {
      const FeHandle& e = *over.handles.GetAt(i);
      EXPECT_EQ(e.id, 10 + i);
      EXPECT_EQ(e.handle, 0u);
      const char* const padding = reinterpret_cast<const char*>(&e) + padding_at;
      EXPECT_EQ(std::vector<char>(padding, padding + padding_size),
                std::vector<char>(padding_size));
    }
  }
}

}  // namespace
}  // namespace zt
