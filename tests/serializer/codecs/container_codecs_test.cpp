// Container codecs: headers byte for byte, typed and untyped forms, hostile counts, memory.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "zt/core/binary_array.h"
#include "zt/core/hash_map.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"

namespace zt {

using internal::Load32LE;
using internal::Store32LE;

struct CcItem {
  uint32_t id = 0;
  ZTUString name;
  friend bool operator==(const CcItem& a, const CcItem& b) {
    return a.id == b.id && a.name == b.name;
  }
};

#pragma pack(push, 1)
struct CcPlain {
  uint32_t v = 0;
  uint16_t w = 0;
  uint16_t x = 0;
  friend bool operator==(const CcPlain&, const CcPlain&) = default;
};
#pragma pack(pop)
static_assert(sizeof(CcPlain) == 8);

struct CcShared : Referenceable {
  static inline int live = 0;
  CcShared() { ++live; }
  CcShared(const CcShared& other) : Referenceable(other), v(other.v) { ++live; }
  CcShared& operator=(const CcShared&) = default;
  ~CcShared() override { --live; }
  uint32_t v = 0;
  ZTUString s;
};

struct CcNode : list_node<CcNode>, HeapAllocated {
  static inline int live = 0;
  CcNode() { ++live; }
  CcNode(const CcNode& other) : list_node<CcNode>(other), HeapAllocated(), v(other.v) {
    static_cast<void>(name.Assign(other.name.c_str()));
    ++live;
  }
  CcNode& operator=(const CcNode&) = default;
  ~CcNode() override { --live; }
  uint32_t v = 0;
  ZTUString name;
};

// A node and a pointee whose default constructors ask the heap for a working text, which a
// read leaves alone, and drop a refusal, as the records with a default text do.
struct CcAnyNode : list_node<CcAnyNode>, HeapAllocated {
  CcAnyNode() noexcept { label.Assign(u"any").Ignore(); }
  uint32_t v = 0;
  ZTUString label;
};
struct CcAnyShared : Referenceable {
  CcAnyShared() noexcept { label.Assign(u"any").Ignore(); }
  uint32_t v = 0;
  ZTUString label;
};

ZT_RECORD_TYPE(CcItem);
ZT_RECORD_TYPE(CcPlain);
ZT_RECORD_TYPE(CcShared);
ZT_RECORD_TYPE(CcNode);
ZT_RECORD_TYPE(CcAnyNode);
ZT_RECORD_TYPE(CcAnyShared);

ZT_DESCRIBE(CcItem) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(CcPlain) {
  ZT_MEMBER(v, "DWORD");
  ZT_MEMBER(w, "WORD");
  ZT_MEMBER(x, "WORD");
}
ZT_DESCRIBE(CcShared) {
  ZT_MEMBER(v, "DWORD");
  ZT_MEMBER(s, "ZTUString");
}
ZT_DESCRIBE(CcNode) {
  ZT_MEMBER(v, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}
ZT_DESCRIBE(CcAnyNode) { ZT_MEMBER(v, "DWORD"); }
ZT_DESCRIBE(CcAnyShared) { ZT_MEMBER(v, "DWORD"); }

namespace {

using test::Bytes;
using test::Content;
using test::Words;
using test::operator+;
using CcList = linked_list<CcNode>;
using CcMap = ZtHashMap<CcNode, ZTUString, 64, 0, CcList, ZtNodeOwnership::kOwnsNodes>;

constexpr uint32_t kItemHash = NameHash("CcItem");
constexpr uint32_t kNodeHash = NameHash("CcNode");
constexpr uint32_t kSharedHash = NameHash("CcShared");

// Writes with a buffer and measures without one; both must agree.
Bytes Encode(const std::function<Status(ZtBinaryArray*, uint32_t*)>& write) {
  uint32_t measured = 0;
  EXPECT_EQ(write(nullptr, &measured), Status(kStatusOk));
  ZtBinaryArray out;
  EXPECT_EQ(write(&out, nullptr), Status(kStatusOk));
  EXPECT_EQ(out.size(), measured);
  EXPECT_EQ(out.cursor(), out.size());
  return Content(out);
}

// A stream over a copy of `bytes`, cursor at 0.
struct Stream {
  explicit Stream(const Bytes& bytes) : data(bytes) {
    buffer.Attach(data.data(), static_cast<uint32_t>(data.size()));
  }
  Bytes data;
  ZtBinaryArray buffer;
  ZtBinaryArray* operator->() { return &buffer; }
  ZtBinaryArray* get() { return &buffer; }
};

CcItem Item(uint32_t id, const char16_t* name) {
  CcItem item;
  item.id = id;
  EXPECT_EQ(item.name.Assign(name), Status(kStatusOk));
  return item;
}
void AddItem(ZtListZtNew<CcItem>& list, uint32_t id, const char16_t* name) {
  const CcItem item = Item(id, name);
  ASSERT_EQ(list.AppendCopy(&item), Status(kStatusOk));
}
CcNode* Node(uint32_t v, const char16_t* name) {
  CcNode* node = new (std::nothrow) CcNode;
  node->v = v;
  EXPECT_EQ(node->name.Assign(name), Status(kStatusOk));
  return node;
}
std::vector<uint32_t> Values(const CcList& list) {
  std::vector<uint32_t> out;
  for (const CcNode& n : list) out.push_back(n.v);
  return out;
}

// Two registries: one where the element types are registered (typed form), one where none
// is (untyped form).
class ContainerCodecs : public ::testing::Test {
 protected:
  ContainerCodecs() {
    typed_.Register<CcItem>();
    typed_.Register<CcPlain>();
    typed_.Register<CcShared>();
    typed_.Register<CcNode>();
    typed_.Register<CcAnyNode>();
    typed_.Register<CcAnyShared>();
  }
  void SetUp() override { CcShared::live = CcNode::live = 0; }
  void TearDown() override {
    EXPECT_EQ(CcShared::live, 0);
    EXPECT_EQ(CcNode::live, 0);
  }
  TypeRegistry typed_;
  TypeRegistry untyped_;
};

// An empty container is its header, typed where its registry holds the element type. Where it
// does not, elements that are their bytes travel untyped; elements that hold pointers cannot
// travel at all, and an empty container of them is refused too, writing nothing, as one
// holding elements is: a reader that registers the type could not take its header.
TEST_F(ContainerCodecs, EmptyContainersAreTheirHeaders) {
  const ZtListZtNew<CcItem> list;
  const ZtArray<CcItem> array;
  const ZtArray<CcPlain> plain;
  const TPtr<CcShared> null;
  const CcList nodes;
  const CcMap map;
  struct Case {
    const char* name;
    std::function<Status(const TypeRegistry&, ZtBinaryArray*, uint32_t*)> write;
    Bytes typed;
    std::optional<Bytes> untyped;  // none: refused where the type is not registered
  };
  const Case cases[] = {
      {"list", [&](auto& r, auto* o, auto* a) { return WriteList(r, o, a, list); },
       Words({0, 0, kItemHash, 1}), std::nullopt},
      {"array", [&](auto& r, auto* o, auto* a) { return WriteArray(r, o, a, array); },
       Words({0, kItemHash, 1}), std::nullopt},
      {"array of plain records",
       [&](auto& r, auto* o, auto* a) { return WriteArray(r, o, a, plain); },
       Words({0, NameHash("CcPlain"), 1}), Words({0, 0, 0})},
      {"pointer", [&](auto& r, auto* o, auto* a) { return WritePtr(r, o, a, null); },
       Words({kSharedHash}) + Bytes{1, 1}, std::nullopt},
      {"linked list", [&](auto& r, auto* o, auto* a) { return WriteLinkedList(r, o, a, nodes); },
       Words({0, kNodeHash, 1}), std::nullopt},
      {"map", [&](auto& r, auto* o, auto* a) { return WriteHashMap(r, o, a, map); },
       Words({0, kNodeHash, 1, 64}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Encode([&](auto* o, auto* a) { return c.write(typed_, o, a); }), c.typed);
    if (c.untyped) {
      EXPECT_EQ(Encode([&](auto* o, auto* a) { return c.write(untyped_, o, a); }), *c.untyped);
      continue;
    }
    uint32_t measured = 0;
    EXPECT_EQ(c.write(untyped_, nullptr, &measured), Status(kStatusBadData));
    EXPECT_EQ(measured, 0u);
    ZtBinaryArray out;
    EXPECT_EQ(c.write(untyped_, &out, nullptr), Status(kStatusBadData));
    EXPECT_EQ(out.size(), 0u);
  }
  // Writing with neither buffer nor accumulator does nothing and succeeds.
  EXPECT_EQ(WriteList(typed_, nullptr, nullptr, list), Status(kStatusOk));
}

TEST_F(ContainerCodecs, ScalarArraysTravelAsTheirBytes) {
  ZtArray<uint32_t> words;
  ASSERT_EQ(words.Append(1), Status(kStatusOk));
  ASSERT_EQ(words.Append(2), Status(kStatusOk));
  const Bytes expected = Words({2, 0, 0, 1, 2});
  EXPECT_EQ(Encode([&](auto* o, auto* a) { return WriteArray(typed_, o, a, words); }), expected);

  // int and unsigned long arrays with the same values are the same bytes.
  // Any non-zero byte reads as true; bool and byte arrays are the same bytes.
  Stream flags(Words({3, 0, 0}) + Bytes{0, 1, 2});
  ZtArray<bool> bools;
  ASSERT_EQ(ReadArray(typed_, flags.get(), bools), Status(kStatusOk));
  ASSERT_EQ(bools.count(), 3);
  EXPECT_EQ(bools[0], false);
  EXPECT_EQ(bools[2], true);
  ZtArray<uint8_t> bytes;
  ASSERT_EQ(bytes.Append(0), Status(kStatusOk));
  ASSERT_EQ(bytes.Append(1), Status(kStatusOk));
  ASSERT_EQ(bytes.Append(1), Status(kStatusOk));
  EXPECT_EQ(Encode([&](auto* o, auto* a) { return WriteArray(typed_, o, a, bools); }),
            Encode([&](auto* o, auto* a) { return WriteArray(typed_, o, a, bytes); }));

  ZtArray<int32_t> ints;
  ASSERT_EQ(ints.Append(1), Status(kStatusOk));
  ASSERT_EQ(ints.Append(2), Status(kStatusOk));
  EXPECT_EQ(Encode([&](auto* o, auto* a) { return WriteArray(typed_, o, a, ints); }), expected);

  // An untyped reader ignores the hash word; a count of 0 empties the array.
  Stream in(Words({2, 0xDEAD, 0, 7, 9}));
  ZtArray<uint32_t> back;
  ASSERT_EQ(back.Append(5), Status(kStatusOk));
  ASSERT_EQ(ReadArray(typed_, in.get(), back), Status(kStatusOk));
  EXPECT_EQ(back.count(), 2);
  EXPECT_EQ(back[0], 7u);
  EXPECT_EQ(back[1], 9u);
  Stream empty(Words({0, 0, 0}));
  ASSERT_EQ(ReadArray(typed_, empty.get(), back), Status(kStatusOk));
  EXPECT_EQ(back.count(), 0);
  // No stream: nothing changes.
  ASSERT_EQ(back.Append(3), Status(kStatusOk));
  ASSERT_EQ(ReadArray<uint32_t>(typed_, nullptr, back), Status(kStatusOk));
  EXPECT_EQ(back.count(), 1);
}

// Each container written where its element type is registered reads back the same, and
// written where it is not (value form) as well when the element type is plain.
TEST_F(ContainerCodecs, RoundTripsInBothForms) {
  ZtListZtNew<CcItem> items;
  AddItem(items, 1, u"one");
  AddItem(items, 2, u"");
  items.SetTag(0xABCD1234);
  {
    const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteList(typed_, o, a, items); });
    // The header, then struct records of 8 + 12 (id) + 16 ("one") and 8 + 12 + 10 ("").
    EXPECT_EQ(bytes.size(), 16u + 36 + 30);
    Stream in(bytes);
    ZtListZtNew<CcItem> back;
    ASSERT_EQ(ReadList(typed_, in.get(), back), Status(kStatusOk));
    ASSERT_EQ(back.count(), 2u);
    EXPECT_EQ(*back.GetAt(0), *items.GetAt(0));
    EXPECT_EQ(*back.GetAt(1), *items.GetAt(1));
    EXPECT_EQ(back.tag(), 0xABCD1234u);
    EXPECT_EQ(in->cursor(), bytes.size());
  }

  ZtArray<CcPlain> plains;
  ASSERT_EQ(plains.Append(CcPlain{0x01020304, 0x0506, 0x0708}), Status(kStatusOk));
  ASSERT_EQ(plains.Append(CcPlain{7, 8, 9}), Status(kStatusOk));
  for (const TypeRegistry* r : {&typed_, &untyped_}) {
    const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteArray(*r, o, a, plains); });
    if (r == &untyped_) {
      EXPECT_EQ(bytes,
                (Words({2, 0, 0}) + Bytes{4, 3, 2, 1, 6, 5, 8, 7} + Bytes{7, 0, 0, 0, 8, 0, 9, 0}));
    }
    Stream in(bytes);
    ZtArray<CcPlain> back;
    ASSERT_EQ(ReadArray(*r, in.get(), back), Status(kStatusOk));
    EXPECT_EQ(back, plains);
  }

  // Arrays of arrays: an untyped outer header, each inner array complete and typed.
  ZtArray<ZtArray<CcPlain>> nested;
  ASSERT_EQ(nested.Append(plains), Status(kStatusOk));
  ASSERT_EQ(nested.Append(ZtArray<CcPlain>()), Status(kStatusOk));
  {
    const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteArray(typed_, o, a, nested); });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 24),
              Words({2, 0, 0}) + Words({2, NameHash("CcPlain"), 1}));
    Stream in(bytes);
    ZtArray<ZtArray<CcPlain>> back;
    ASSERT_EQ(ReadArray(typed_, in.get(), back), Status(kStatusOk));
    EXPECT_EQ(back, nested);
  }

  // Strings, arrays of intrusive lists, lists of shared records, string lists.
  ZtArray<ZTUString> texts;
  ZTUString t;
  ASSERT_EQ(t.Assign(u"ab"), Status(kStatusOk));
  ASSERT_EQ(texts.Append(t), Status(kStatusOk));
  EXPECT_EQ(Encode([&](auto* o, auto* a) { return WriteArray(typed_, o, a, texts); }),
            (Words({1, 0, 0}) + Bytes{0x61, 0, 0x62, 0, 0, 0}));

  ZtArray<CcList> lists;
  ASSERT_EQ(lists.Resize(2, lists.Position(0)), Status(kStatusOk));
  lists[1].PushBack(Node(5, u"x"));
  lists[1].PushBack(Node(6, u"y"));
  {
    const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteArray(typed_, o, a, lists); });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 24),
              Words({2, 0, 0}) + Words({0, kNodeHash, 1}));
    Stream in(bytes);
    ZtArray<CcList> back;
    ASSERT_EQ(ReadArray(typed_, in.get(), back), Status(kStatusOk));
    ASSERT_EQ(back.count(), 2);
    EXPECT_TRUE(back[0].IsEmpty());
    EXPECT_EQ(Values(back[1]), (std::vector<uint32_t>{5, 6}));
  }

  ZtListZtNew<TPtr<CcShared>> journal;
  for (uint32_t v : {10u, 0u, 11u}) {
    TPtr<CcShared>* holder = New<TPtr<CcShared>>();
    ASSERT_NE(holder, nullptr);
    if (v != 0) {
      *holder = new (std::nothrow) CcShared;
      (*holder)->v = v;
    }
    ASSERT_EQ(journal.Append(holder), Status(kStatusOk));
  }
  {
    const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteList(typed_, o, a, journal); });
    // An untyped list of pointers, each in the shared-pointer form.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 22),
              (Words({0, 3, 0, 0}) + Words({kSharedHash}) + Bytes{1, 0}));
    Stream in(bytes);
    ZtListZtNew<TPtr<CcShared>> back;
    ASSERT_EQ(ReadList(typed_, in.get(), back), Status(kStatusOk));
    ASSERT_EQ(back.count(), 3u);
    EXPECT_EQ((*back.GetAt(0))->v, 10u);
    EXPECT_EQ(back.GetAt(1)->get(), nullptr);
    EXPECT_EQ((*back.GetAt(2))->v, 11u);
    EXPECT_EQ(CcShared::live, 4);
  }
  EXPECT_EQ(CcShared::live, 2);
}

// A list that owns its elements reads into their memory, each renewed first (its state is a
// new element's): no heap request for what it already holds (the elements and their strings'
// buffers), new elements only beyond its count, the surplus and a failing element released.
TEST_F(ContainerCodecs, OwningListsReadIntoTheirElementsMemory) {
  const auto encode = [&](std::initializer_list<uint32_t> ids) {
    ZtListZtNew<CcItem> list;
    for (uint32_t id : ids) AddItem(list, id, id % 2 == 0 ? u"even" : u"odd");
    return Encode([&](auto* o, auto* a) { return WriteList(typed_, o, a, list); });
  };
  const auto ids = [](const ZtListZtNew<CcItem>& list) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < list.count(); ++i) out.push_back(list.GetAt(i)->id);
    return out;
  };
  ZtListZtNew<CcItem> back;
  {
    Stream in(encode({1, 2, 3}));
    ASSERT_EQ(ReadList(typed_, in.get(), back), Status(kStatusOk));
  }
  const CcItem* first = back.GetAt(0);
  {
    // Names as long as before: their buffers are kept too.
    Stream in(encode({3, 4, 5}));
    test::HeapProbe heap;
    ASSERT_EQ(ReadList(typed_, in.get(), back), Status(kStatusOk));
    EXPECT_EQ(heap.requests(), 0u);
    EXPECT_EQ(ids(back), (std::vector<uint32_t>{3, 4, 5}));
    EXPECT_EQ(back.GetAt(2)->name.c_str(), std::u16string(u"odd"));
    EXPECT_EQ(back.GetAt(0), first);
  }
  {
    Stream in(encode({7, 8, 9, 10}));
    ASSERT_EQ(ReadList(typed_, in.get(), back), Status(kStatusOk));
    EXPECT_EQ(ids(back), (std::vector<uint32_t>{7, 8, 9, 10}));
    EXPECT_EQ(back.GetAt(0), first);
  }
  {
    Stream in(encode({11}));
    test::HeapProbe heap;
    ASSERT_EQ(ReadList(typed_, in.get(), back), Status(kStatusOk));
    EXPECT_EQ(ids(back), (std::vector<uint32_t>{11}));
    EXPECT_EQ(back.GetAt(1), nullptr);
    EXPECT_EQ(heap.requests(), 0u);
  }
  {
    // A null slot is not read over: a new element takes its place and the ones after it.
    ASSERT_EQ(back.Append(nullptr), Status(kStatusOk));
    AddItem(back, 99, u"x");
    Stream in(encode({12, 13, 14}));
    ASSERT_EQ(ReadList(typed_, in.get(), back), Status(kStatusOk));
    EXPECT_EQ(ids(back), (std::vector<uint32_t>{12, 13, 14}));
    EXPECT_EQ(back.GetAt(0), first);
  }
  {
    // The second element is damaged: the first stays read, the rest is released.
    Bytes bytes = encode({15, 16, 17});
    const uint32_t second = 16 + Load32LE(bytes.data() + 16);
    Store32LE(bytes.data() + second + 4, 1);  // a struct record tag other than 0
    Stream in(bytes);
    EXPECT_EQ(ReadList(typed_, in.get(), back), Status(kStatusBadData));
    EXPECT_EQ(ids(back), (std::vector<uint32_t>{15}));
    EXPECT_EQ(back.GetAt(0), first);
  }
}

// Elements that belong to someone else are never overwritten nor released: a view forgets
// the elements it views and owns new ones read in their place (an empty view as well), and
// an element holding a shared pointee gets a new pointee.
TEST_F(ContainerCodecs, SharedAndViewedElementsAreNotReadOver) {
  ZtListZtNew<CcItem> items;
  AddItem(items, 1, u"a");
  AddItem(items, 2, u"b");
  const Bytes item_bytes = Encode([&](auto* o, auto* a) { return WriteList(typed_, o, a, items); });
  ZtListZtNew<CcItem> owner;
  AddItem(owner, 5, u"kept");
  AddItem(owner, 6, u"kept");
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "an empty view" : "a view of two elements");
    test::HeapProbe heap;
    {
      ZtListZtNew<CcItem> view;
      view.SetDoesNotOwn(true);
      if (!empty) {
        for (CcItem* e : owner) ASSERT_EQ(view.Append(e), Status(kStatusOk));
      }
      Stream in(item_bytes);
      ASSERT_EQ(ReadList(typed_, in.get(), view), Status(kStatusOk));
      EXPECT_GE(heap.requests(), 4u);  // two elements and their names
      EXPECT_FALSE(view.doesNotOwn());
      ASSERT_EQ(view.count(), 2u);
      EXPECT_EQ(*view.GetAt(1), Item(2, u"b"));
      EXPECT_NE(view.GetAt(0), owner.GetAt(0));
    }
    EXPECT_TRUE(heap.live().empty());  // what the view read went with it
    EXPECT_EQ(*owner.GetAt(0), Item(5, u"kept"));
    EXPECT_EQ(*owner.GetAt(1), Item(6, u"kept"));
  }

  // A string list viewing strings: read whole, or refused at its header.
  ZtStringList names;
  for (const char16_t* text : {u"kept", u"kept too"}) {
    ZTUString name;
    ASSERT_EQ(name.Assign(text), Status(kStatusOk));
    ASSERT_EQ(names.AppendCopy(&name), Status(kStatusOk));
  }
  ZtStringList written;
  ASSERT_EQ(written.AppendCopy(names.GetAt(1)), Status(kStatusOk));
  const Bytes name_bytes =
      Encode([&](auto* o, auto* a) { return WriteValue(typed_, o, a, written); });
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "a refused header" : "a whole list");
    test::HeapProbe heap;
    {
      ZtStringList view;
      view.SetDoesNotOwn(true);
      for (ZTUString* name : names) ASSERT_EQ(view.Append(name), Status(kStatusOk));
      Stream in(refused ? Words({0, 1, 1, 1}) : name_bytes);
      EXPECT_EQ(ReadValue(typed_, in.get(), view), Status(refused ? kStatusBadData : kStatusOk));
      EXPECT_FALSE(view.doesNotOwn());
      ASSERT_EQ(view.count(), refused ? 0u : 1u);
    }
    EXPECT_TRUE(heap.live().empty());
    EXPECT_EQ(std::u16string(names.GetAt(0)->c_str()), u"kept");
  }

  ZtListZtNew<TPtr<CcShared>> journal;
  TPtr<CcShared>* holder = New<TPtr<CcShared>>();
  ASSERT_NE(holder, nullptr);
  *holder = new (std::nothrow) CcShared;
  (*holder)->v = 1;
  ASSERT_EQ(journal.Append(holder), Status(kStatusOk));
  const Bytes shared_bytes =
      Encode([&](auto* o, auto* a) { return WriteList(typed_, o, a, journal); });
  ZtListZtNew<TPtr<CcShared>> back;
  TPtr<CcShared>* old = New<TPtr<CcShared>>();
  ASSERT_NE(old, nullptr);
  *old = new (std::nothrow) CcShared;
  (*old)->v = 7;
  ASSERT_EQ(back.Append(old), Status(kStatusOk));
  const TPtr<CcShared> elsewhere = *old;
  Stream in(shared_bytes);
  ASSERT_EQ(ReadList(typed_, in.get(), back), Status(kStatusOk));
  EXPECT_EQ(elsewhere->v, 7u);
  EXPECT_NE(back.GetAt(0)->get(), elsewhere.get());
  EXPECT_EQ((*back.GetAt(0))->v, 1u);
}

TEST_F(ContainerCodecs, StringListsTravelAsListsOfStrings) {
  ZtStringList strings;
  for (const char16_t* text : {u"a", u"bc"}) {
    ZTUString s;
    ASSERT_EQ(s.Assign(text), Status(kStatusOk));
    ASSERT_EQ(strings.AppendCopy(&s), Status(kStatusOk));
  }
  strings.SetTag(5);
  ZtListZtNew<ZTUString> same;
  same.SetTag(5);
  same = strings;
  const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteValue(typed_, o, a, strings); });
  EXPECT_EQ(bytes, (Words({5, 2, 0, 0}) + Bytes{0x61, 0, 0, 0, 0x62, 0, 0x63, 0, 0, 0}));
  EXPECT_EQ(Encode([&](auto* o, auto* a) { return WriteList(typed_, o, a, same); }), bytes);

  // A damaged third string: the strings read before it stay.
  Bytes damaged = bytes;
  Store32LE(damaged.data() + 4, 3);
  damaged.push_back(0x64);
  ZtStringList back;
  Stream in(damaged);
  EXPECT_EQ(ReadValue(typed_, in.get(), back), Status(kStatusBadData));
  ASSERT_EQ(back.count(), 2u);
  EXPECT_EQ(std::u16string(back.GetAt(1)->c_str()), u"bc");
}

// What a string list member holds after a read, whatever it held before: exactly the strings
// read (all of them, or those before a failure; none when the header is refused or there is
// no stream), while its tag and grow step stay its own.
TEST_F(ContainerCodecs, StringListsHoldExactlyTheStringsRead) {
  const Bytes two = Words({5, 2, 0, 0}) + Bytes{0x61, 0, 0, 0, 0x62, 0, 0x63, 0, 0, 0};
  Bytes damaged = two;  // a third string without its terminator
  Store32LE(damaged.data() + 4, 3);
  damaged.push_back(0x64);
  Bytes typed = two;  // a header that says the elements are records
  Store32LE(typed.data() + 12, 1);
  struct Case {
    const char* what;
    const Bytes* bytes;  // null: no stream
    Status status;
    std::vector<std::u16string> left;
  };
  const Case cases[] = {
      {"two strings", &two, Status(kStatusOk), {u"a", u"bc"}},
      {"a damaged third string", &damaged, Status(kStatusBadData), {u"a", u"bc"}},
      {"a refused header", &typed, Status(kStatusBadData), {}},
      {"no stream", nullptr, Status(kStatusOk), {}},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::u16string>& before :
         {std::vector<std::u16string>{}, std::vector<std::u16string>{u"x", u"yy", u"zzz"}}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(before.size()) + " strings before");
      ZtStringList list;
      for (const std::u16string& text : before) {
        ZTUString s;
        ASSERT_EQ(s.Assign(text.c_str()), Status(kStatusOk));
        ASSERT_EQ(list.AppendCopy(&s), Status(kStatusOk));
      }
      ASSERT_EQ(list.Append(nullptr), Status(kStatusOk));  // a null slot, as Append allows
      list.SetTag(9);
      list.SetGrowStep(7);
      std::optional<Stream> in;
      if (c.bytes != nullptr) in.emplace(*c.bytes);
      EXPECT_EQ(ReadValue(typed_, in ? in->get() : nullptr, list), c.status);
      std::vector<std::u16string> left;
      for (uint32_t i = 0; i < list.count(); ++i) {
        ASSERT_NE(list.GetAt(i), nullptr);
        left.emplace_back(list.GetAt(i)->c_str());
      }
      EXPECT_EQ(left, c.left);
      EXPECT_EQ(list.tag(), 9u);
      EXPECT_EQ(list.growStep(), 7u);
    }
  }
}

// What an array of strings holds after a read, whatever it held before: the header's count
// of strings, those before a failing one read and the rest empty, as constructed; a refused
// header or no stream leaves it as it was.
TEST_F(ContainerCodecs, StringArraysHoldTheStringsReadAndTheRestAsConstructed) {
  const Bytes two = Words({2, 0, 0}) + Bytes{0x61, 0, 0, 0, 0x62, 0, 0x63, 0, 0, 0};
  const Bytes damaged = Words({3, 0, 0}) + Bytes{0x61, 0, 0, 0, 0x62, 0, 0x63, 0};
  Bytes typed = two;  // a header that says the elements are records
  Store32LE(typed.data() + 8, 1);
  using Texts = std::vector<std::u16string>;
  struct Case {
    const char* what;
    const Bytes* bytes;  // null: no stream
    Status status;
    std::optional<Texts> left;  // none: as it was
  };
  const Case cases[] = {
      {"two strings", &two, Status(kStatusOk), Texts{u"a", u"bc"}},
      {"a damaged second string", &damaged, Status(kStatusBadData), Texts{u"a", u"", u""}},
      {"a refused header", &typed, Status(kStatusBadData), std::nullopt},
      {"no stream", nullptr, Status(kStatusOk), std::nullopt},
  };
  for (const Case& c : cases) {
    for (const Texts& before : {Texts{}, Texts{u"x"}, Texts{u"x", u"yy", u"zzz", u"w"}}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(before.size()) + " strings before");
      ZtArray<ZTUString> array;
      for (const std::u16string& text : before) {
        ZTUString s;
        ASSERT_EQ(s.Assign(text.c_str()), Status(kStatusOk));
        ASSERT_EQ(array.Append(s), Status(kStatusOk));
      }
      std::optional<Stream> in;
      if (c.bytes != nullptr) in.emplace(*c.bytes);
      EXPECT_EQ(ReadArray(typed_, in ? in->get() : nullptr, array), c.status);
      Texts left;
      for (const ZTUString& s : array) {
        left.emplace_back(s.c_str() != nullptr ? s.c_str() : u"");
        if (s.length() == 0) {
          EXPECT_EQ(s.capacity(), 0u) << "an empty string not as constructed";
        }
      }
      EXPECT_EQ(left, c.left.value_or(before));
    }
  }
}

TEST_F(ContainerCodecs, ReadersTakeOnlyTheFormTheirRegistryGives) {
  ZtListZtNew<CcItem> list;
  AddItem(list, 1, u"a");
  ZtArray<CcPlain> array;
  ASSERT_EQ(array.Append(CcPlain{1, 2}), Status(kStatusOk));
  TPtr<CcShared> ptr;
  ptr = new (std::nothrow) CcShared;
  CcList nodes;
  nodes.PushBack(Node(1, u"n"));
  CcMap map;
  map.Bucket(3)->PushBack(Node(2, u"m"));

  struct Case {
    const char* name;
    uint32_t header;   // header size
    uint32_t flag_at;  // offset of the typed flag in the header
    uint32_t hash_at;
    std::function<Status(const TypeRegistry&, ZtBinaryArray*, uint32_t*)> write;
    std::function<Status(const TypeRegistry&, ZtBinaryArray*)> read;
    std::function<bool()> unchanged;
  };
  ZtListZtNew<CcItem> list_in;
  AddItem(list_in, 9, u"keep");
  ZtArray<CcPlain> array_in;
  ASSERT_EQ(array_in.Append(CcPlain{9, 9}), Status(kStatusOk));
  TPtr<CcShared> ptr_in;
  ptr_in = new (std::nothrow) CcShared;
  CcShared* const kept = ptr_in.get();
  CcList nodes_in;
  nodes_in.PushBack(Node(9, u"keep"));
  CcMap map_in;
  map_in.Bucket(0)->PushBack(Node(9, u"keep"));

  const Case cases[] = {
      {"list", 16, 12, 8, [&](auto& r, auto* o, auto* a) { return WriteList(r, o, a, list); },
       [&](auto& r, auto* i) { return ReadList(r, i, list_in); },
       [&] { return list_in.count() == 1 && list_in.GetAt(0)->id == 9; }},
      {"array", 12, 8, 4, [&](auto& r, auto* o, auto* a) { return WriteArray(r, o, a, array); },
       [&](auto& r, auto* i) { return ReadArray(r, i, array_in); },
       [&] { return array_in.count() == 1 && array_in[0].v == 9; }},
      {"pointer", 6, 4, 0, [&](auto& r, auto* o, auto* a) { return WritePtr(r, o, a, ptr); },
       [&](auto& r, auto* i) { return ReadPtr(r, i, ptr_in); },
       [&] { return ptr_in.get() == kept; }},
      {"linked list", 12, 8, 4,
       [&](auto& r, auto* o, auto* a) { return WriteLinkedList(r, o, a, nodes); },
       [&](auto& r, auto* i) { return ReadLinkedList(r, i, nodes_in); },
       [&] { return Values(nodes_in) == std::vector<uint32_t>{9}; }},
      {"map", 16, 8, 4, [&](auto& r, auto* o, auto* a) { return WriteHashMap(r, o, a, map); },
       [&](auto& r, auto* i) { return ReadHashMap(r, i, map_in); },
       [&] {
         return map_in.Count() == 1 && Values(*map_in.Bucket(0)) == std::vector<uint32_t>{9};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes typed = Encode([&](auto* o, auto* a) { return c.write(typed_, o, a); });
    // Typed where the reader has no such type, with another type's hash, and untyped
    // where the reader has it: refused, container unchanged. The header is read but for a
    // reader that lacks a type which holds pointers: that one is refused before it reads.
    const bool plain = std::string(c.name) == "array";
    Bytes other_hash = typed;
    Store32LE(other_hash.data() + c.hash_at, NameHash("CcOther"));
    for (auto [bytes, reader] : {std::pair{typed, &untyped_}, std::pair{other_hash, &typed_}}) {
      Stream in(bytes);
      EXPECT_EQ(c.read(*reader, in.get()), Status(kStatusBadData));
      EXPECT_EQ(in->cursor(), reader == &untyped_ && !plain ? 0u : c.header);
      EXPECT_TRUE(c.unchanged());
    }
    if (!plain) {
      // Untyped elements of these types hold pointers: they cannot travel raw.
      ZtBinaryArray out;
      EXPECT_EQ(c.write(untyped_, &out, nullptr), Status(kStatusBadData));
      Bytes untyped = typed;
      std::memset(untyped.data() + c.hash_at, 0, 4);
      untyped[c.flag_at] = 0;
      Stream in(untyped);
      EXPECT_EQ(c.read(typed_, in.get()), Status(kStatusBadData));
      EXPECT_EQ(in->cursor(), c.header);
      EXPECT_TRUE(c.unchanged());
    } else {
      const Bytes untyped = Encode([&](auto* o, auto* a) { return c.write(untyped_, o, a); });
      Stream in(untyped);
      EXPECT_EQ(c.read(typed_, in.get()), Status(kStatusBadData));
      EXPECT_TRUE(c.unchanged());
    }
    // Any non-zero flag counts as typed.
    Bytes seven = typed;
    seven[c.flag_at] = 7;
    Stream in(seven);
    EXPECT_EQ(c.read(typed_, in.get()), Status(kStatusOk));
    EXPECT_EQ(in->cursor(), seven.size());
  }
}

TEST_F(ContainerCodecs, ListReadsKeepTheTagAndGrowOnce) {
  struct Case {
    uint32_t count;
    uint32_t grow_step;
  };
  for (const Case& c : {Case{0, 20}, Case{3, 20}, Case{25, 25}}) {
    ZtListZtNew<uint32_t> list;
    for (uint32_t i = 0; i < c.count; ++i) {
      const uint32_t v = i * 3;
      ASSERT_EQ(list.AppendCopy(&v), Status(kStatusOk));
    }
    list.SetTag(0x5EED0000 + c.count);
    const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteList(typed_, o, a, list); });
    EXPECT_EQ(bytes.size(), 16 + 4 * c.count);

    ZtListZtNew<uint32_t> back;
    back.SetGrowStep(5);
    const uint32_t old = 77;
    ASSERT_EQ(back.AppendCopy(&old), Status(kStatusOk));
    Stream in(bytes);
    test::HeapProbe heap;
    ASSERT_EQ(ReadList(typed_, in.get(), back), Status(kStatusOk));
    EXPECT_EQ(back.tag(), 0x5EED0000 + c.count);
    EXPECT_EQ(back.growStep(), c.grow_step);
    EXPECT_EQ(back.count(), c.count);
    for (uint32_t i = 0; i < c.count; ++i) EXPECT_EQ(*back.GetAt(i), i * 3);
    // The elements, and at most one growth of the pointer array.
    EXPECT_LE(heap.requests(), c.count + 1);
  }
  // No stream: the list and its tag stay.
  ZtListZtNew<uint32_t> list;
  list.SetTag(4);
  ASSERT_EQ(ReadList<uint32_t>(typed_, nullptr, list), Status(kStatusOk));
  EXPECT_EQ(list.tag(), 4u);
  // A mismatched form still hands over the tag word.
  Stream typed(Words({8, 0, kItemHash, 1}));
  EXPECT_EQ(ReadList(typed_, typed.get(), list), Status(kStatusBadData));
  EXPECT_EQ(list.tag(), 8u);
  // A null slot has no encoding.
  ASSERT_EQ(list.Append(nullptr), Status(kStatusOk));
  uint32_t acc = 0;
  EXPECT_EQ(WriteList(typed_, nullptr, &acc, list), Status(kStatusInvalidParameter));
}

TEST_F(ContainerCodecs, SharedPointerReadsMakeANewPointeeEveryTime) {
  TPtr<CcShared> ptr;
  ptr = new (std::nothrow) CcShared;
  ptr->v = 42;
  ASSERT_EQ(ptr->s.Assign(u"x"), Status(kStatusOk));
  const Bytes bytes = Encode([&](auto* o, auto* a) { return WritePtr(typed_, o, a, ptr); });
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Words({kSharedHash}) + Bytes{1, 0}));

  TPtr<CcShared> keeper = ptr;  // the previous pointee survives through another reference
  CcShared* const before = ptr.get();
  Stream in(bytes);
  ASSERT_EQ(ReadPtr(typed_, in.get(), ptr), Status(kStatusOk));
  EXPECT_NE(ptr.get(), before);
  EXPECT_EQ(ptr->v, 42u);
  EXPECT_EQ(internal::RefCount(*ptr).load(), 1);
  EXPECT_EQ(internal::RefCount(*before).load(), 1);
  EXPECT_EQ(CcShared::live, 2);

  // A null header releases the pointee: the last reference deletes it.
  Stream null(Words({kSharedHash}) + Bytes{1, 1});
  ASSERT_EQ(ReadPtr(typed_, null.get(), ptr), Status(kStatusOk));
  EXPECT_EQ(ptr.get(), nullptr);
  EXPECT_EQ(CcShared::live, 1);
  // No stream makes the pointer null as well.
  ASSERT_EQ(ReadPtr<CcShared>(typed_, nullptr, keeper), Status(kStatusOk));
  EXPECT_EQ(keeper.get(), nullptr);
  EXPECT_EQ(CcShared::live, 0);

  // A non-null header at the very end, or a short header, keeps the pointer.
  ptr = new (std::nothrow) CcShared;
  CcShared* const held = ptr.get();
  for (const Bytes& b : {Words({kSharedHash}) + Bytes{1, 0}, Words({kSharedHash}) + Bytes{1}}) {
    Stream s(b);
    EXPECT_EQ(ReadPtr(typed_, s.get(), ptr), Status(kStatusBadData));
    EXPECT_EQ(ptr.get(), held);
  }
  // A pointee whose struct record has another tag: the new, partly read record stays.
  Bytes bad = bytes;
  Store32LE(bad.data() + 6 + 4, 1);
  Stream s(bad);
  EXPECT_EQ(ReadPtr(typed_, s.get(), ptr), Status(kStatusBadData));
  EXPECT_NE(ptr.get(), nullptr);
  EXPECT_NE(ptr.get(), held);
  EXPECT_EQ(CcShared::live, 1);
}

TEST_F(ContainerCodecs, MapElementsTravelWithTheirBuckets) {
  CcMap map;
  map.Bucket(63)->PushBack(Node(3, u"c"));
  map.Bucket(1)->PushBack(Node(1, u"a"));
  map.Bucket(1)->PushBack(Node(2, u"b"));
  const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteHashMap(typed_, o, a, map); });
  // Bucket order, list order within a bucket.
  const uint32_t record = 8 + 12 + 12;  // struct record: v, name "x"
  ASSERT_EQ(bytes.size(), 16 + 3 * (4 + record));
  EXPECT_EQ(Load32LE(bytes.data() + 16), 1u);
  EXPECT_EQ(Load32LE(bytes.data() + 16 + 4 + record), 1u);
  EXPECT_EQ(Load32LE(bytes.data() + 16 + 2 * (4 + record)), 63u);

  CcMap back;
  back.Bucket(5)->PushBack(Node(50, u"old"));
  Stream in(bytes);
  ASSERT_EQ(ReadHashMap(typed_, in.get(), back), Status(kStatusOk));
  EXPECT_TRUE(back.Bucket(5)->IsEmpty());
  EXPECT_EQ(Values(*back.Bucket(1)), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Values(*back.Bucket(63)), (std::vector<uint32_t>{3}));
  EXPECT_EQ(CcNode::live, 6);

  // Index 65 lands in bucket 1.
  Bytes high = bytes;
  Store32LE(high.data() + 16 + 2 * (4 + record), 65);
  Stream h(high);
  ASSERT_EQ(ReadHashMap(typed_, h.get(), back), Status(kStatusOk));
  EXPECT_EQ(Values(*back.Bucket(1)), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_TRUE(back.Bucket(63)->IsEmpty());

  // Other bucket counts are refused before the map is cleared.
  for (uint32_t buckets : {32u, 128u}) {
    Bytes other = bytes;
    Store32LE(other.data() + 12, buckets);
    Stream o(other);
    EXPECT_EQ(ReadHashMap(typed_, o.get(), back), Status(kStatusBadData));
    EXPECT_EQ(back.Count(), 3);
  }
  // A failing element is never linked; the ones before it stay.
  Bytes cut = bytes;
  Store32LE(cut.data() + 16 + 4 + record + 4 + 4, 0x77);  // second element's tag
  Stream c(cut);
  EXPECT_EQ(ReadHashMap(typed_, c.get(), back), Status(kStatusBadData));
  EXPECT_EQ(back.Count(), 1);
}

// A map without buckets (moved from, or built without memory for them) is an empty map: a
// read into it builds its buckets first, or returns kStatusNoMemory with nothing linked.
TEST_F(ContainerCodecs, MapsWithoutBucketsReadAsEmptyMaps) {
  CcMap map;
  map.Bucket(1)->PushBack(Node(1, u"a"));
  map.Bucket(63)->PushBack(Node(3, u"c"));
  const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteHashMap(typed_, o, a, map); });
  {
    SCOPED_TRACE("moved from");
    CcMap source;
    source.Bucket(2)->PushBack(Node(2, u"b"));
    const CcMap taken(std::move(source));
    Stream in(bytes);
    ASSERT_EQ(ReadHashMap(typed_, in.get(), source), Status(kStatusOk));
    EXPECT_EQ(source.BucketCount(), 64);
    EXPECT_EQ(Values(*source.Bucket(1)), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Values(*source.Bucket(63)), (std::vector<uint32_t>{3}));
    EXPECT_EQ(Values(*taken.Bucket(2)), (std::vector<uint32_t>{2}));
  }
  {
    SCOPED_TRACE("built without memory");
    test::HeapProbe heap;
    heap.FailAll();
    CcMap bucketless;
    heap.FailRequest(1);
    Stream in(bytes);
    EXPECT_EQ(ReadHashMap(typed_, in.get(), bucketless), Status(kStatusNoMemory));
    EXPECT_EQ(bucketless.Count(), 0);
    EXPECT_EQ(CcNode::live, 2);
    heap.FailRequest(0);
    Stream again(bytes);
    ASSERT_EQ(ReadHashMap(typed_, again.get(), bucketless), Status(kStatusOk));
    EXPECT_EQ(Values(*bucketless.Bucket(1)), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Values(*bucketless.Bucket(63)), (std::vector<uint32_t>{3}));
  }
}

TEST_F(ContainerCodecs, LinkedListReadsDeleteTheNodesTheyReplace) {
  CcList list;
  list.PushBack(Node(1, u"a"));
  list.PushBack(Node(2, u"b"));
  const Bytes bytes = Encode([&](auto* o, auto* a) { return WriteLinkedList(typed_, o, a, list); });
  CcList back;
  back.PushBack(Node(7, u"old"));
  back.PushBack(Node(8, u"old"));
  Stream in(bytes);
  ASSERT_EQ(ReadLinkedList(typed_, in.get(), back), Status(kStatusOk));
  EXPECT_EQ(Values(back), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(CcNode::live, 4);
  // Count 0 empties the list.
  Stream empty(Words({0, kNodeHash, 1}));
  ASSERT_EQ(ReadLinkedList(typed_, empty.get(), back), Status(kStatusOk));
  EXPECT_TRUE(back.IsEmpty());
  EXPECT_EQ(CcNode::live, 2);
}

// Pointer list elements, nodes and a pointee read from records that hold no members, the heap
// refusing each request in turn: each one read is a new one (a list's held elements renewed),
// its constructor's working text included. Where the heap refused a request meanwhile (a new
// one's text among them), the read returns kStatusNoMemory, and the elements left are whole
// new ones; the pointer holds none.
TEST_F(ContainerCodecs, ElementsBuiltUnderARefusalAreNotKept) {
  using AnyList = linked_list<CcAnyNode>;
  using AnyMap = ZtHashMap<CcAnyNode, ZTUString, 64, 0, AnyList, ZtNodeOwnership::kOwnsNodes>;
  const uint32_t hash = NameHash("CcAnyNode");
  const Bytes empty = Words({8, 0});  // a struct record without members
  const Bytes list_bytes = Words({2, hash, 1}) + empty + empty;
  const Bytes map_bytes = Words({2, hash, 1, 64}) + Words({1}) + empty + Words({2}) + empty;
  Bytes ptr_bytes = Bytes{0, 0, 0, 0, 1, 0} + empty;
  Store32LE(ptr_bytes.data(), NameHash("CcAnyShared"));
  const Bytes items_bytes = Words({5, 2, hash, 1}) + empty + empty;
  using Texts = std::vector<std::u16string>;
  AnyList list;
  AnyMap map;
  TPtr<CcAnyShared> ptr;
  ZtListZtNew<CcAnyNode> items;    // new elements
  ZtListZtNew<CcAnyNode> renewed;  // the elements it holds renewed
  const auto texts = [](const ZtListZtNew<CcAnyNode>& l) {
    Texts out;
    for (const CcAnyNode* node : l)
      out.emplace_back(node == nullptr ? u"(null)" : node->label.c_str());
    return out;
  };
  struct Case {
    const char* name;
    const Bytes& bytes;
    std::function<Status(ZtBinaryArray*)> read;
    std::function<Texts()> held;  // the texts of the nodes or the pointee held
  };
  const Case cases[] = {
      {"intrusive list", list_bytes, [&](auto* in) { return ReadLinkedList(typed_, in, list); },
       [&] {
         Texts out;
         for (const CcAnyNode& node : list) out.emplace_back(node.label.c_str());
         return out;
       }},
      {"map", map_bytes, [&](auto* in) { return ReadHashMap(typed_, in, map); },
       [&] {
         Texts out;
         for (const CcAnyNode& node : map) out.emplace_back(node.label.c_str());
         return out;
       }},
      {"pointer list", items_bytes,
       [&](auto* in) {
         items.DeleteAll();
         return ReadList(typed_, in, items);
       },
       [&] { return texts(items); }},
      {"pointer list held", items_bytes, [&](auto* in) { return ReadList(typed_, in, renewed); },
       [&] { return texts(renewed); }},
      {"pointee", ptr_bytes, [&](auto* in) { return ReadPtr(typed_, in, ptr); },
       [&] { return ptr.get() == nullptr ? Texts{} : Texts{ptr->label.c_str()}; }},
  };
  for (const Case& c : cases) {
    const std::size_t all = &c.bytes == &ptr_bytes ? 1 : 2;
    for (uint32_t k = 1;; ++k) {
      SCOPED_TRACE(std::string(c.name) + ", request " + std::to_string(k) + " refused");
      Stream in(c.bytes);
      renewed.DeleteAll();
      for (int i = 0; i < 2; ++i) {
        CcAnyNode* node = nullptr;
        ASSERT_EQ(renewed.AppendNew(&node), Status(kStatusOk));
        node->label.Empty();
      }
      test::HeapProbe heap;
      heap.FailRequest(k);
      const Status status = c.read(in.get());
      const bool refused = heap.refusals() != 0;
      heap.FailRequest(0);
      const Texts held = c.held();
      for (const std::u16string& text : held) EXPECT_EQ(text, u"any");
      if (!refused) {
        EXPECT_EQ(status, Status(kStatusOk));
        EXPECT_EQ(held.size(), all);
        break;
      }
      EXPECT_EQ(status, Status(kStatusNoMemory));
      EXPECT_LT(held.size(), all);
    }
  }
}

// A count that the remaining bytes could not hold is refused before anything is allocated.
TEST_F(ContainerCodecs, CountsBeyondTheDataAreRefusedBeforeAllocating) {
  ZtListZtNew<uint32_t> words;
  ZtListZtNew<CcItem> items;
  ZtArray<uint32_t> scalars;
  ZtArray<CcItem> records;
  ZtArray<ZTUString> texts;
  CcList nodes;
  CcMap map;
  struct Case {
    const char* name;
    Bytes header;
    uint32_t fits;  // the largest count that the 64 bytes after the header could hold
    std::function<Status(ZtBinaryArray*)> read;
  };
  const Case cases[] = {
      {"list of words", Words({0, 0, 0, 0}), 16,
       [&](auto* in) { return ReadList(typed_, in, words); }},
      {"list of records", Words({0, 0, kItemHash, 1}), 8,
       [&](auto* in) { return ReadList(typed_, in, items); }},
      {"array of words", Words({0, 0, 0}), 16,
       [&](auto* in) { return ReadArray(typed_, in, scalars); }},
      {"array of records", Words({0, kItemHash, 1}), 8,
       [&](auto* in) { return ReadArray(typed_, in, records); }},
      {"array of strings", Words({0, 0, 0}), 32,
       [&](auto* in) { return ReadArray(typed_, in, texts); }},
      {"linked list", Words({0, kNodeHash, 1}), 8,
       [&](auto* in) { return ReadLinkedList(typed_, in, nodes); }},
      {"map", Words({0, kNodeHash, 1, 64}), 5,
       [&](auto* in) { return ReadHashMap(typed_, in, map); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t count_at = std::string(c.name).starts_with("list") ? 4 : 0;
    for (uint32_t count : {c.fits + 1, 0x10000000u, 0xFFFFFFFFu}) {
      Bytes bytes = c.header + Bytes(64, 0);
      Store32LE(bytes.data() + count_at, count);
      Stream in(bytes);
      test::HeapProbe heap;
      EXPECT_EQ(c.read(in.get()), Status(kStatusBadData)) << count;
      EXPECT_EQ(heap.requests(), 0u);
      EXPECT_EQ(in->cursor(), c.header.size());
    }
    // A count that fits goes on to read the elements (and fails on their bytes, or not).
    Bytes bytes = c.header + Bytes(64, 0);
    Store32LE(bytes.data() + count_at, c.fits);
    Stream in(bytes);
    test::HeapProbe heap;
    heap.FailAbove(1024);
    static_cast<void>(c.read(in.get()));
    EXPECT_EQ(heap.refusals(), 0u);
  }
}

// Every no-memory path: the status comes back and nothing leaks.
TEST_F(ContainerCodecs, NoMemoryIsReportedAndNothingLeaks) {
  ZtListZtNew<uint32_t> words;
  for (uint32_t v : {1u, 2u}) ASSERT_EQ(words.AppendCopy(&v), Status(kStatusOk));
  ZtArray<uint32_t> scalars;
  ASSERT_EQ(scalars.Append(1), Status(kStatusOk));
  TPtr<CcShared> ptr;
  ptr = new (std::nothrow) CcShared;
  CcList nodes;
  nodes.PushBack(Node(1, u""));
  CcMap map;
  map.Bucket(2)->PushBack(Node(2, u""));
  ZtStringList strings;
  ZTUString s;
  ASSERT_EQ(s.Assign(u"abc"), Status(kStatusOk));
  ASSERT_EQ(strings.AppendCopy(&s), Status(kStatusOk));

  ZtListZtNew<uint32_t> words_in;
  ZtArray<uint32_t> scalars_in;
  TPtr<CcShared> ptr_in;
  CcList nodes_in;
  CcMap map_in;
  ZtStringList strings_in;
  ZtArray<ZTUString> texts;
  ASSERT_EQ(texts.Append(s), Status(kStatusOk));
  ZtArray<ZTUString> texts_in;
  ptr_in = new (std::nothrow) CcShared;  // released when the new pointee cannot be made
  struct Case {
    const char* name;
    std::function<Status(ZtBinaryArray*, uint32_t*)> write;
    std::function<Status(ZtBinaryArray*)> read;
    uint32_t refuse;  // the request to refuse while reading
  };
  const Case cases[] = {
      {"list element", [&](auto* o, auto* a) { return WriteList(typed_, o, a, words); },
       [&](auto* in) { return ReadList(typed_, in, words_in); }, 1},
      {"list slots", [&](auto* o, auto* a) { return WriteList(typed_, o, a, words); },
       [&](auto* in) { return ReadList(typed_, in, words_in); }, 2},
      {"array storage", [&](auto* o, auto* a) { return WriteArray(typed_, o, a, scalars); },
       [&](auto* in) { return ReadArray(typed_, in, scalars_in); }, 1},
      {"pointee", [&](auto* o, auto* a) { return WritePtr(typed_, o, a, ptr); },
       [&](auto* in) { return ReadPtr(typed_, in, ptr_in); }, 1},
      {"list node", [&](auto* o, auto* a) { return WriteLinkedList(typed_, o, a, nodes); },
       [&](auto* in) { return ReadLinkedList(typed_, in, nodes_in); }, 1},
      {"map node", [&](auto* o, auto* a) { return WriteHashMap(typed_, o, a, map); },
       [&](auto* in) { return ReadHashMap(typed_, in, map_in); }, 1},
      {"string list element", [&](auto* o, auto* a) { return WriteValue(typed_, o, a, strings); },
       [&](auto* in) { return ReadValue(typed_, in, strings_in); }, 1},
      {"string text", [&](auto* o, auto* a) { return WriteValue(typed_, o, a, strings); },
       [&](auto* in) { return ReadValue(typed_, in, strings_in); }, 2},
      {"string array storage", [&](auto* o, auto* a) { return WriteArray(typed_, o, a, texts); },
       [&](auto* in) { return ReadArray(typed_, in, texts_in); }, 1},
      {"string array text", [&](auto* o, auto* a) { return WriteArray(typed_, o, a, texts); },
       [&](auto* in) { return ReadArray(typed_, in, texts_in); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = Encode(c.write);
    {
      // The writer's first growth of an empty buffer.
      test::HeapProbe heap;
      heap.FailAll();
      ZtBinaryArray out;
      uint32_t acc = 0;
      EXPECT_EQ(c.write(&out, &acc), Status(kStatusNoMemory));
      EXPECT_EQ(out.size(), 0u);
    }
    {
      Stream in(bytes);
      test::HeapProbe heap;
      heap.FailRequest(c.refuse);
      EXPECT_EQ(c.read(in.get()), Status(kStatusNoMemory));
    }
  }
  EXPECT_EQ(ptr_in.get(), nullptr);
  EXPECT_EQ(words_in.count(), 0u);
  EXPECT_EQ(scalars_in.count(), 0);
  // The string without memory for its text: the header's count of strings, as constructed.
  ASSERT_EQ(texts_in.count(), 1);
  EXPECT_EQ(texts_in[0].length(), 0u);
  EXPECT_TRUE(nodes_in.IsEmpty());
  EXPECT_EQ(map_in.Count(), 0);
  EXPECT_EQ(CcNode::live, 2);
  EXPECT_EQ(CcShared::live, 1);
}

// A stream that lies inside the value read from it is refused before anything is read: the
// read would replace the value's storage, the stream with it, and read on through the old
// address. Seen where the stream is the value's own bytes, any element of an array value's
// storage, or any element of a pointer list value.
TEST_F(ContainerCodecs, AStreamInsideTheValueReadIsRefused) {
  ZtArray<ZtBinaryArray> buffers;
  ZtBinaryArray written;
  {
    ZtArray<ZtBinaryArray> three;
    const uint8_t kByte = 0x5A;
    ZtBinaryArray one;
    ASSERT_EQ(one.AssignBytes(&kByte, 1), Status(kStatusOk));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(three.Append(one), Status(kStatusOk));
    ASSERT_EQ(WriteValue(&written, nullptr, three), Status(kStatusOk));
  }
  ASSERT_EQ(buffers.Append(written), Status(kStatusOk));  // one element: the read grows it
  // Three elements, the stream in the last: the read replaces them where they lie.
  ZtArray<ZtBinaryArray> later;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(later.Append(written), Status(kStatusOk));

  ZtListZtNew<ZtBinaryArray> list;
  ASSERT_EQ(list.AppendCopy(&written), Status(kStatusOk));
  ZtListZtNew<ZtBinaryArray> later_list;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(later_list.AppendCopy(&written), Status(kStatusOk));
  ZtBinaryArray self = written;

  struct Case {
    const char* name;
    ZtBinaryArray* in;
    std::function<Status(ZtBinaryArray*)> read;
  };
  const Case cases[] = {
      {"an array's element", &buffers[0],
       [&](ZtBinaryArray* in) { return ReadValue(in, buffers); }},
      {"an array's last element", &later[2],
       [&](ZtBinaryArray* in) { return ReadValue(in, later); }},
      {"a list's element", list.GetAt(0), [&](ZtBinaryArray* in) { return ReadValue(in, list); }},
      {"a list's last element", later_list.GetAt(2),
       [&](ZtBinaryArray* in) { return ReadValue(in, later_list); }},
      {"the value itself", &self, [&](ZtBinaryArray* in) { return ReadValue(in, self); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.in->SetCursor(0);
    EXPECT_EQ(c.read(c.in), Status(kStatusInvalidParameter));
    EXPECT_EQ(c.in->cursor(), 0u);
    EXPECT_TRUE(*c.in == written);
  }
  EXPECT_EQ(buffers.count(), 1);
  EXPECT_EQ(later.count(), 3);
  EXPECT_EQ(list.count(), 1u);
  EXPECT_EQ(later_list.count(), 3u);

  // The same bytes from a stream of their own read whole.
  ZtBinaryArray apart = written;
  apart.SetCursor(0);
  ASSERT_EQ(ReadValue(&apart, buffers), Status(kStatusOk));
  EXPECT_EQ(buffers.count(), 3);
}

// A stream that lies just past the value, where nothing of the value is, is read from: two
// buffers side by side, the second read into the first.
TEST_F(ContainerCodecs, AStreamJustPastTheValueReadIsReadFrom) {
  ZtBinaryArray pair[2];
  static_assert(sizeof(pair) == 2 * sizeof(ZtBinaryArray));  // nothing between them
  const uint8_t kBytes[] = {0x5A, 0xA5};
  ZtBinaryArray held;
  ASSERT_EQ(held.AssignBytes(kBytes, 2), Status(kStatusOk));
  ASSERT_EQ(WriteValue(&pair[1], nullptr, held), Status(kStatusOk));
  pair[1].SetCursor(0);
  ASSERT_EQ(ReadValue(&pair[1], pair[0]), Status(kStatusOk));
  EXPECT_TRUE(pair[0] == held);
  EXPECT_EQ(pair[1].cursor(), 6u);
}

}  // namespace
}  // namespace zt
