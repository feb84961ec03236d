// Container instances: element-traits forms, pointer-list forms, deep list copies, fresh
// identifiers and registered defaults.
#include "zt/serializer/elements/instances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/guid_sources.h"
#include "support/heap_probe.h"
#include "zt/core/binary_array.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"

namespace zt {

using internal::kTypeTraits;
using internal::TypeTraits;
using internal::TypeTraitsNonPOD;
using internal::TypeTraitsPOD;

namespace {

// Byte-copied records, one per construction.
#pragma pack(push, 1)
struct PropertyIdent {  // construction leaves the bytes
  uint32_t id = 0;
};
struct SegmentHeader {  // construction zeroes all 32 bytes
  uint32_t kind = 0;
  uint8_t rest[28] = {};
};
struct StatisticData {  // construction zeroes the first 36 of 40 bytes
  uint8_t counters[36] = {};
  uint32_t spare = 0;
};
struct AccessSubject {  // its own construction; equality ignores the priority
  uint8_t type = 0;
  uint8_t priority = 4;
  uint8_t size = 0;
  uint8_t buffer[196] = {};
  bool operator==(const AccessSubject& o) const {
    return type == o.type && size == o.size &&
           std::memcmp(buffer, o.buffer, size < sizeof buffer ? size : sizeof buffer) == 0;
  }
};
#pragma pack(pop)
static_assert(sizeof(SegmentHeader) == 32 && sizeof(StatisticData) == 40);

// A byte-copied record whose own constructor writes its default label through a string,
// which asks the heap.
struct LabelledSlot {
  LabelledSlot() noexcept {
    ZTUString text;
    if (text.Assign(u"unnamed").ok()) std::memcpy(label, text.c_str(), text.length() + 2u);
  }
  char16_t label[8] = {};
};
static_assert(sizeof(AccessSubject) == 199);

// A string record: equal when the names are, case respected.
struct WebCategory {
  ZTUString m_name;
  uint32_t m_apiIdx = 0;
};

// A member-wise record whose copies must never be its bytes: it points into itself.
struct FieldRule {
  static inline int live = 0;
  FieldRule() noexcept { ++live; }
  FieldRule(const FieldRule& o) noexcept
      : FieldID(o.FieldID), EnumsData(o.EnumsData), ParseStr(o.ParseStr) {
    ++live;
  }
  FieldRule& operator=(const FieldRule& o) noexcept {
    FieldID = o.FieldID;
    EnumsData = o.EnumsData;
    ParseStr = o.ParseStr;
    return *this;
  }
  ~FieldRule() { --live; }
  uint32_t FieldID = 0;
  ZtArray<uint32_t> EnumsData;
  ZTUString ParseStr;
  const FieldRule* self = this;
};

// A list node with statistics, as the statistics maps hold them.
struct StatNode : list_node<StatNode>, HeapAllocated {
  ZTUString Desc;
  uint64_t Day = 0;
};

// A reference-counted record.
struct SharedFilter : Referenceable {
  uint32_t m_id = 0;
  ZTUString m_Name;
  bool operator==(const SharedFilter& o) const { return m_id == o.m_id && m_Name == o.m_Name; }
};

// An unserialized pointee, and a record that holds it.
struct PathArgs : Referenceable {
  static inline int live = 0;
  PathArgs() noexcept { ++live; }
  ~PathArgs() override { --live; }
};
struct FilterRule {
  ZTUString Desc;
  ZtArray<ZTUPath> AppsPath;
  uint32_t RID = 0;
  TPtr<PathArgs> args;
  bool operator==(const FilterRule& o) const {
    return RID == o.RID && Desc == o.Desc && AppsPath == o.AppsPath;
  }
};

// A protocol description: a node whose lists of it are copied deeply.
struct Protocol : list_node<Protocol>, HeapAllocated {
  static inline int live = 0;
  explicit Protocol(int i = 0) noexcept : id(i) { ++live; }
  Protocol(const Protocol& o) noexcept : list_node<Protocol>(o), id(o.id), name(o.name) { ++live; }
  ~Protocol() override { --live; }
  int id;
  ZTUString name;
};

// Pointer-list elements with a copy of their own: the type keeps what the constructor sets.
struct RmvKey {
  uint32_t type = 1;
  ZTUString name;
  uint32_t action = 0;
};
struct UnitId {
  uint32_t type = 3;
  GUID unitID = platform::CreateGuid();
  uint32_t action = 0;
};

// A journal record held by shared pointers.
struct Journal : Referenceable {
  static inline int live = 0;
  Journal() noexcept { ++live; }
  ~Journal() override { --live; }
  uint32_t id = 0;
};

// A polymorphic list element.
struct ClientItem : HeapAllocated {
  virtual ~ClientItem() = default;
  uint32_t flags = 0;
};

// A record whose construction applies its registered defaults.
struct EventItem {
  static inline const TypeRegistry* registry = nullptr;
  static inline int defaulted = 0;
  EventItem() noexcept;
  uint32_t level = 0;
  ZTUString comment;
};

// A record whose registered defaults the process registry does not know.
struct Unlisted {
  Unlisted() noexcept;
  uint32_t level = 5;
};

}  // namespace

ZT_RECORD_TYPE_NAMED(EventItem, "EventItem");
ZT_RECORD_TYPE_NAMED(Unlisted, "ZtContainersTestUnlisted");
EventItem::EventItem() noexcept { ApplyRegisteredDefaults(this, *registry); }
Unlisted::Unlisted() noexcept { ApplyRegisteredDefaults(this); }

ZT_ARRAY_ELEMENT(PropertyIdent, ZtBytesElement);
ZT_ARRAY_ELEMENT(SegmentHeader, ZtBytesElement, ZtConstructZeroed);
ZT_ARRAY_ELEMENT(StatisticData, ZtBytesElement, ZtConstructZeroPrefix<36>);
ZT_ARRAY_ELEMENT(AccessSubject, ZtBytesElement, ZtConstructDefault, ZtEqualOperator);
ZT_ARRAY_ELEMENT(LabelledSlot, ZtBytesElement, ZtConstructDefault);
ZT_ARRAY_ELEMENT(WebCategory, ZtRecordElement, ZtEqualMembers<&WebCategory::m_name>);
ZT_ARRAY_ELEMENT(FieldRule, ZtRecordElement, ZtEqualBytes);
ZT_ARRAY_ELEMENT(StatNode, ZtNodeElement, ZtEqualBytes);
ZT_ARRAY_ELEMENT(SharedFilter, ZtNodeElement);
ZT_ARRAY_ELEMENT(FilterRule, ZtRecordElement);
ZT_LIST_ARRAY_DEEP_COPY(Protocol);
ZT_LIST_ELEMENT_COPY(RmvKey, ZtCopyMembers<&RmvKey::name, &RmvKey::action>{});
ZT_LIST_ELEMENT_COPY(UnitId, ZtCopyMembers<&UnitId::unitID, &UnitId::action>{});

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::WebCategory);
ZT_ARRAY_INSTANCE(zt::FilterRule);
ZT_ARRAY_INSTANCE(zt::linked_list<zt::Protocol>);
ZT_SHARED_POINTER_INSTANCE(TPtr<zt::Journal>);
ZT_POINTER_LIST_INSTANCE(zt::TPtr<zt::Journal>, kHolder, kShared);
ZT_POINTER_LIST_INSTANCE(zt::ClientItem, kVirtual, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::RmvKey, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::UnitId, kFree, kMembers);

namespace zt {
namespace {

// Every heap block goes back by the end of each test.
class Containers : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

template <class T>
std::vector<uint8_t> Bytes(const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  return std::vector<uint8_t>(p, p + sizeof(T));
}

// Fills an array with elements of pattern bytes, empties it and grows it back without an
// initial value: the new elements hold whatever construction leaves in the kept storage.
template <class T>
std::vector<uint8_t> ReconstructedOverPattern(uint8_t byte = 0xCC) {
  T pattern;
  std::memset(static_cast<void*>(&pattern), byte, sizeof(T));
  ZtArray<T> array;
  EXPECT_EQ(array.Append(pattern), kStatusOk);
  EXPECT_EQ(array.Resize(0, array.Position(0)), kStatusOk);
  EXPECT_EQ(array.Resize(1, array.Position(0)), kStatusOk);
  return Bytes(array[0]);
}

template <class T>
void ExpectPlainInstance(int32_t size) {
  SCOPED_TRACE(size);
  ZtArray<T> array;
  EXPECT_NE(dynamic_cast<const TypeTraitsPOD*>(internal::ArrayTraits(array)), nullptr);
  EXPECT_EQ(internal::ArrayTraits(array)->Size(), size);
  EXPECT_EQ(array.growBytes(), 128);
  // Plain elements are not constructed: kept storage shows through.
  EXPECT_EQ(ReconstructedOverPattern<T>(0x01), std::vector<uint8_t>(size, 0x01));
}

TEST_F(Containers, PlainElementsAreBytesWithoutConstruction) {
  ExpectPlainInstance<bool>(1);
  ExpectPlainInstance<uint8_t>(1);
  ExpectPlainInstance<uint16_t>(2);
  ExpectPlainInstance<int32_t>(4);
  ExpectPlainInstance<uint32_t>(4);
  ExpectPlainInstance<LARGE_INTEGER>(8);

  ZtArray<uint32_t> a, b;
  ASSERT_EQ(a.Append(7), kStatusOk);
  ASSERT_EQ(b.Append(7), kStatusOk);
  EXPECT_TRUE(a == b);
  b[0] = 8;
  EXPECT_FALSE(a == b);
}

TEST_F(Containers, ByteCopiedElementsConstructAsTheirTypeSays) {
  auto cc = [](size_t n) { return std::vector<uint8_t>(n, 0xCC); };
  EXPECT_EQ(ReconstructedOverPattern<PropertyIdent>(), cc(4));
  EXPECT_EQ(ReconstructedOverPattern<SegmentHeader>(), std::vector<uint8_t>(32, 0));
  std::vector<uint8_t> statistic(40, 0xCC);
  std::fill_n(statistic.begin(), 36, 0);
  EXPECT_EQ(ReconstructedOverPattern<StatisticData>(), statistic);
  std::vector<uint8_t> subject(199, 0);
  subject[1] = 4;
  EXPECT_EQ(ReconstructedOverPattern<AccessSubject>(), subject);

  ZtArray<AccessSubject> subjects;
  EXPECT_NE(dynamic_cast<const TypeTraitsNonPOD*>(internal::ArrayTraits(subjects)), nullptr);
  EXPECT_EQ(subjects.growBytes(), 199);  // one element when it is larger than 128 bytes
}

// An array grown by the element type's own constructor holds every new element whole, or
// reports the refusal and stays as it was, whichever request the heap refuses.
TEST_F(Containers, ByteCopiedElementsBuiltByTheirOwnConstructorReportARefusal) {
  const std::u16string_view unnamed = u"unnamed";
  for (uint32_t refused = 1;; ++refused) {
    SCOPED_TRACE(refused);
    ZtArray<LabelledSlot> slots;
    const uint32_t before = heap_.refusals();
    heap_.FailRequest(refused);
    const Status status = slots.Resize(2, slots.Position(0));
    const bool met = heap_.refusals() != before;
    heap_.FailRequest(0);
    if (!met) {
      ASSERT_EQ(status, Status(kStatusOk));
      ASSERT_EQ(slots.count(), 2);
      for (const LabelledSlot& slot : slots) EXPECT_EQ(std::u16string_view(slot.label), unnamed);
      break;
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
    EXPECT_EQ(slots.count(), 0);
  }
}

TEST_F(Containers, ByteCopiedElementsCopyEveryByteAndCompareAsDeclared) {
  AccessSubject a;
  a.type = 2;
  a.size = 3;
  std::memcpy(a.buffer, "abcdef", 6);  // bytes beyond `size` still travel
  AccessSubject b = a;
  b.priority = 9;
  ZtArray<AccessSubject> subjects;
  ASSERT_EQ(subjects.Append(a), kStatusOk);
  ASSERT_EQ(subjects.Append(b), kStatusOk);
  EXPECT_EQ(Bytes(subjects[0]), Bytes(a));
  EXPECT_EQ(Bytes(subjects[1]), Bytes(b));
  EXPECT_TRUE(
      internal::ArrayTraits(subjects)->IsEqual(&subjects[0], &subjects[1]));  // priority ignored

  PropertyIdent x{1}, y{2};
  EXPECT_FALSE(kTypeTraits<PropertyIdent>.IsEqual(&x, &y));
  kTypeTraits<PropertyIdent>.Assign(&x, &y);
  EXPECT_TRUE(kTypeTraits<PropertyIdent>.IsEqual(&x, &y));
}

TEST_F(Containers, StringArraysCompareWithTheirOwnCase) {
  ZtArray<ZTUPath> paths, other_paths;
  ZtArray<ZTUString> texts, other_texts;
  for (const char16_t* t : {u"C:\\Windows", u"notepad.exe"}) {
    ZTUString s;
    ASSERT_EQ(s.Assign(t), kStatusOk);
    ZTUPath p;
    ASSERT_EQ(p.Assign(t), kStatusOk);
    ASSERT_EQ(texts.Append(s), kStatusOk);
    ASSERT_EQ(paths.Append(p), kStatusOk);
  }
  other_texts = texts;
  other_paths = paths;
  EXPECT_TRUE(texts == other_texts);
  EXPECT_TRUE(paths == other_paths);
  // Deep copies: the buffers are the copies' own.
  EXPECT_NE(texts[0].c_str(), other_texts[0].c_str());

  ASSERT_EQ(other_texts[1].Assign(u"NOTEPAD.EXE"), kStatusOk);
  ASSERT_EQ(other_paths[1].Assign(u"NOTEPAD.EXE"), kStatusOk);
  EXPECT_FALSE(texts == other_texts);
  EXPECT_TRUE(paths == other_paths);
  EXPECT_FALSE(internal::ArrayTraits(texts)->IsEqual(&texts[1], &other_texts[1]));
  EXPECT_TRUE(internal::ArrayTraits(paths)->IsEqual(&paths[1], &other_paths[1]));
}

TEST_F(Containers, StringRecordsCompareByTheirString) {
  ZtArray<WebCategory> categories;
  WebCategory c;
  ASSERT_EQ(c.m_name.Assign(u"News"), kStatusOk);
  c.m_apiIdx = 1;
  ASSERT_EQ(categories.Append(c), kStatusOk);
  c.m_apiIdx = 2;
  ASSERT_EQ(categories.Append(c), kStatusOk);
  ASSERT_EQ(c.m_name.Assign(u"news"), kStatusOk);
  ASSERT_EQ(categories.Append(c), kStatusOk);

  const TypeTraits& traits = *internal::ArrayTraits(categories);
  EXPECT_EQ(categories[1].m_apiIdx, 2u);
  EXPECT_TRUE(traits.IsEqual(&categories[0], &categories[1]));   // the index is not compared
  EXPECT_FALSE(traits.IsEqual(&categories[0], &categories[2]));  // case is
}

TEST_F(Containers, MemberwiseRecordsAreNeverMovedAsBytes) {
  FieldRule::live = 0;
  {
    ZtArray<FieldRule> rules;
    FieldRule r;
    for (uint32_t i = 0; i < 5; ++i) {
      r.FieldID = i;
      r.ParseStr.Format(u"rule %u", i);
      ASSERT_EQ(r.EnumsData.Append(i), kStatusOk);
      // Inserting at the front moves every element up, and growing relocates them all.
      ASSERT_EQ(rules.Resize(rules.count() + 1, rules.Position(0), &r), kStatusOk);
    }
    ASSERT_EQ(rules.count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
      const FieldRule& e = rules[i];
      EXPECT_EQ(e.self, &e);
      EXPECT_EQ(e.FieldID, static_cast<uint32_t>(4 - i));
      EXPECT_EQ(e.EnumsData.count(), 5 - i);
      EXPECT_EQ(std::u16string(e.ParseStr.c_str()), u"rule " + std::u16string(1, u'4' - i));
    }
    ZtArray<FieldRule> copy(rules);
    EXPECT_NE(copy[0].ParseStr.c_str(), rules[0].ParseStr.c_str());
    EXPECT_NE(copy[0].EnumsData.Data(), rules[0].EnumsData.Data());
    // The bytes decide: an element equals itself, never a copy with blocks of its own.
    EXPECT_TRUE(internal::ArrayTraits(copy)->IsEqual(&copy[0], &copy[0]));
    EXPECT_FALSE(internal::ArrayTraits(copy)->IsEqual(&copy[0], &rules[0]));
    EXPECT_EQ(FieldRule::live, 11);
  }
  EXPECT_EQ(FieldRule::live, 0);
}

TEST_F(Containers, NodeElementsKeepLinksAndCountsThroughAssignment) {
  linked_list<StatNode> list;
  {
    ZtArray<StatNode> nodes;
    ASSERT_EQ(nodes.Resize(2, nodes.Position(0)), kStatusOk);
    list.PushBack(&nodes[0]);
    ASSERT_EQ(nodes[1].Desc.Assign(u"tcp"), kStatusOk);
    nodes[1].Day = 12;
    internal::ArrayTraits(nodes)->Assign(&nodes[0], &nodes[1]);
    EXPECT_EQ(nodes[0].owner(), &list);  // still linked, now with the values
    EXPECT_EQ(nodes[0].Day, 12u);
    EXPECT_EQ(nodes[1].owner(), nullptr);
    // Destroying the element takes it out of the list.
    ASSERT_EQ(nodes.Resize(1, nodes.Position(1)), kStatusOk);
    EXPECT_FALSE(list.IsEmpty());
    ASSERT_EQ(nodes.Resize(0, nodes.Position(0)), kStatusOk);
    EXPECT_TRUE(list.IsEmpty());
  }

  ZtArray<SharedFilter> filters;
  ASSERT_EQ(filters.Resize(2, filters.Position(0)), kStatusOk);
  EXPECT_EQ(internal::RefCount(filters[0]), 0);
  internal::RefCount(filters[0]) = 3;
  filters[1].m_id = 9;
  internal::ArrayTraits(filters)->Assign(&filters[0], &filters[1]);
  EXPECT_EQ(internal::RefCount(filters[0]), 3);
  EXPECT_EQ(filters[0].m_id, 9u);
  EXPECT_TRUE(internal::ArrayTraits(filters)->IsEqual(&filters[0], &filters[1]));
  ZtArray<SharedFilter> copy(filters);
  EXPECT_EQ(internal::RefCount(copy[0]), 0);

  // Byte buffers are reference-counted elements too: deep copies, equal by content.
  ZtArray<ZtBinaryArray> buffers;
  ZtBinaryArray b;
  ASSERT_EQ(b.AssignBytes("abc", 3), kStatusOk);
  ASSERT_EQ(buffers.Append(b), kStatusOk);
  ASSERT_EQ(buffers.Append(b), kStatusOk);
  EXPECT_NE(buffers[0].PtrAt(0), b.PtrAt(0));
  EXPECT_TRUE(internal::ArrayTraits(buffers)->IsEqual(&buffers[0], &buffers[1]));
}

TEST_F(Containers, RecordElementsUseTheirOwnMembers) {
  PathArgs::live = 0;
  {
    FilterRule rule;
    rule.args = new (std::nothrow) PathArgs;
    ASSERT_EQ(rule.Desc.Assign(u"allow"), kStatusOk);
    ZTUPath path;
    ASSERT_EQ(path.Assign(u"C:\\App.exe"), kStatusOk);
    ASSERT_EQ(rule.AppsPath.Append(path), kStatusOk);
    const auto count = [&] { return internal::RefCount(*rule.args).load(); };

    ZtArray<FilterRule> rules;
    ASSERT_EQ(rules.Append(rule), kStatusOk);
    EXPECT_EQ(count(), 2);
    {
      ZtArray<FilterRule> copy(rules);
      EXPECT_EQ(count(), 3);
      EXPECT_TRUE(copy == rules);
      ASSERT_EQ(copy[0].AppsPath[0].Assign(u"c:\\app.EXE"), kStatusOk);
      EXPECT_TRUE(internal::ArrayTraits(copy)->IsEqual(&copy[0], &rules[0]));  // paths ignore case
      copy[0].RID = 1;
      EXPECT_FALSE(copy == rules);
    }
    EXPECT_EQ(count(), 2);
    ASSERT_EQ(rules.Resize(0, rules.Position(0)), kStatusOk);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(PathArgs::live, 1);
  }
  EXPECT_EQ(PathArgs::live, 0);
}

std::vector<int> Ids(const linked_list<Protocol>& list) {
  std::vector<int> ids;
  for (const Protocol& p : list) ids.push_back(p.id);
  return ids;
}

TEST_F(Containers, ListsAsElementsMoveTheirNodes) {
  ZtArray<linked_list<StatNode>> buckets;
  ASSERT_EQ(buckets.Resize(1, buckets.Position(0)), kStatusOk);
  StatNode* a = New<StatNode>();
  StatNode* b = New<StatNode>();
  buckets[0].PushBack(a);
  buckets[0].PushBack(b);
  // Growing relocates the lists: each moves its circle with it.
  ASSERT_EQ(buckets.Resize(40, buckets.Position(1)), kStatusOk);
  EXPECT_EQ(a->owner(), &buckets[0]);
  EXPECT_EQ(a->next(), b);
  EXPECT_EQ(b->next()->next(), a);

  const TypeTraits& traits = *internal::ArrayTraits(buckets);
  traits.Assign(&buckets[5], &buckets[0]);
  EXPECT_TRUE(buckets[0].IsEmpty());
  EXPECT_EQ(a->owner(), &buckets[5]);
  EXPECT_EQ(b->owner(), &buckets[5]);
  EXPECT_TRUE(traits.IsEqual(&buckets[5], &buckets[5]));
  EXPECT_FALSE(traits.IsEqual(&buckets[1], &buckets[2]));  // distinct lists never equal
}

TEST_F(Containers, DeepListCopyReplacesTheTargetWithNewNodesInOrder) {
  Protocol::live = 0;
  {
    linked_list<Protocol> source, target;
    for (int id : {1, 2, 3}) source.PushBack(new (std::nothrow) Protocol(id));
    for (int id : {8, 9}) target.PushBack(new (std::nothrow) Protocol(id));
    ASSERT_EQ(source.begin()->name.Assign(u"ip"), kStatusOk);

    ASSERT_EQ(internal::DeepCopy(target, source), kStatusOk);
    EXPECT_EQ(Ids(target), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(source), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Protocol::live, 6);
    auto s = source.begin();
    for (Protocol& node : target) {
      EXPECT_NE(&node, &*s);
      EXPECT_EQ(node.owner(), &target);
      ++s;
    }
    EXPECT_EQ(std::u16string(target.begin()->name.c_str()), u"ip");
  }
  EXPECT_EQ(Protocol::live, 0);
}

TEST_F(Containers, ArraysOfProtocolListsCopyDeeply) {
  Protocol::live = 0;
  {
    ZtArray<linked_list<Protocol>> source;
    ASSERT_EQ(source.Resize(3, source.Position(0)), kStatusOk);
    for (int id : {1, 2}) source[0].PushBack(new (std::nothrow) Protocol(id));
    for (int id : {3, 4}) source[1].PushBack(new (std::nothrow) Protocol(id));
    source[2].PushBack(new (std::nothrow) Protocol(5));

    ZtArray<linked_list<Protocol>> copy(source);
    ZtArray<linked_list<Protocol>> assigned;
    ASSERT_EQ(assigned.Resize(1, assigned.Position(0)), kStatusOk);
    assigned[0].PushBack(new (std::nothrow) Protocol(9));
    assigned = source;
    for (const auto* target : {&copy, &assigned}) {
      ASSERT_EQ(target->count(), 3);
      EXPECT_EQ(Ids((*target)[0]), (std::vector<int>{1, 2}));
      EXPECT_EQ(Ids((*target)[1]), (std::vector<int>{3, 4}));
      EXPECT_EQ(Ids((*target)[2]), (std::vector<int>{5}));
      EXPECT_NE(&*(*target)[0].begin(), &*source[0].begin());
    }
    EXPECT_EQ(Ids(source[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(Protocol::live, 15);

    // Out of memory at the second node of the second list: the target is as it was.
    ZtArray<linked_list<Protocol>> partial;
    ASSERT_EQ(partial.Resize(1, partial.Position(0)), kStatusOk);
    partial[0].PushBack(new (std::nothrow) Protocol(9));
    const uint32_t before = heap_.requests();
    // The lists' block, then a node and its name's buffer for nodes 1, 2, 3; node 4 is refused.
    heap_.FailRequest(8);
    EXPECT_EQ(internal::DeepCopy(partial, source).code(), kStatusNoMemory);
    EXPECT_EQ(heap_.requests() - before, 8u);
    ASSERT_EQ(partial.count(), 1);
    EXPECT_EQ(Ids(partial[0]), (std::vector<int>{9}));

    // Node 4's name refused: that node is not a copy, and the target is as it was.
    heap_.FailRequest(9);
    EXPECT_EQ(internal::DeepCopy(partial, source).code(), kStatusNoMemory);
    ASSERT_EQ(partial.count(), 1);
    EXPECT_EQ(Ids(partial[0]), (std::vector<int>{9}));
    heap_.FailRequest(0);
  }
  EXPECT_EQ(Protocol::live, 0);
}

// The element forms of the pointer lists that the framework's own types give.
static_assert(internal::kListDestroyForm<uint32_t> == ZtListDestroy::kFree);
static_assert(internal::kListCopyForm<uint64_t> == ZtListCopy::kBytes);
static_assert(internal::kListDestroyForm<TZtSID> == ZtListDestroy::kDestroy);
static_assert(internal::kListCopyForm<TZtSID> == ZtListCopy::kMembers);
static_assert(internal::kListDestroyForm<ZTUPath> == ZtListDestroy::kString);
static_assert(internal::kListCopyForm<ZTUString> == ZtListCopy::kString);
static_assert(internal::kListDestroyForm<CTPtr<Journal>> == ZtListDestroy::kHolder);

TEST_F(Containers, CopiesOfSharedPointerListsShareTheRecords) {
  Journal::live = 0;
  {
    ZtListZtNew<TPtr<Journal>> source;
    Journal* first = new (std::nothrow) Journal;
    Journal* second = new (std::nothrow) Journal;
    for (Journal* j : {first, second, first}) {
      TPtr<Journal>* holder = New<TPtr<Journal>>();
      *holder = j;
      ASSERT_EQ(source.Append(holder), kStatusOk);
    }
    ASSERT_EQ(internal::RefCount(*first), 2);
    {
      ZtListZtNew<TPtr<Journal>> copy;
      ASSERT_EQ(copy.CopyFrom(source), kStatusOk);
      ASSERT_EQ(copy.count(), 3u);
      EXPECT_NE(copy.GetAt(0), source.GetAt(0));  // new holders, same records
      EXPECT_EQ(copy.GetAt(0)->get(), first);
      EXPECT_EQ(copy.GetAt(1)->get(), second);
      EXPECT_EQ(internal::RefCount(*first), 4);
      EXPECT_EQ(internal::RefCount(*second), 2);
    }
    EXPECT_EQ(internal::RefCount(*first), 2);
    EXPECT_EQ(internal::RefCount(*second), 1);
    EXPECT_EQ(Journal::live, 2);

    // A copy that cannot be stored gives its reference back.
    ZtListZtNew<TPtr<Journal>> full;
    heap_.FailRequest(2);  // the holder, then the refused slot array
    EXPECT_EQ(full.AppendCopy(source.GetAt(1)).code(), kStatusNoMemory);
    EXPECT_EQ(full.count(), 0u);
    EXPECT_EQ(internal::RefCount(*second), 1);
  }
  EXPECT_EQ(Journal::live, 0);
}

TEST_F(Containers, OwnListCopiesCopyOnlyTheirMembers) {
  ZtListZtNew<RmvKey> keys;
  RmvKey* key = New<RmvKey>();
  key->type = 4;
  key->action = 2;
  ASSERT_EQ(key->name.Assign(u"USB"), kStatusOk);
  ASSERT_EQ(keys.Append(key), kStatusOk);
  ZtListZtNew<RmvKey> copy;
  ASSERT_EQ(copy.CopyFrom(keys), kStatusOk);
  EXPECT_EQ(copy.GetAt(0)->type, 1u);
  EXPECT_EQ(copy.GetAt(0)->action, 2u);
  EXPECT_EQ(std::u16string(copy.GetAt(0)->name.c_str()), u"USB");
  // A copy whose name finds no memory is not kept: the list says so.
  ZtListZtNew<RmvKey> refused;
  heap_.FailRequest(3);  // the slots, the element, then its name's buffer
  EXPECT_EQ(refused.CopyFrom(keys), Status(kStatusNoMemory));
  EXPECT_EQ(refused.count(), 0u);

  // Elements with their own SID copy it into a block of their own.
  static constexpr uint8_t kSystem[12] = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};
  ZtListZtNew<TZtSID> sids, sid_copy;
  TZtSID* sid = New<TZtSID>(kSystem);
  ASSERT_EQ(sids.Append(sid), kStatusOk);
  ASSERT_EQ(sid_copy.CopyFrom(sids), kStatusOk);
  ASSERT_EQ(sid_copy.GetAt(0)->length(), 12u);
  EXPECT_EQ(std::memcmp(sid_copy.GetAt(0)->sid(), kSystem, 12), 0);
  EXPECT_NE(sid_copy.GetAt(0)->sid(), sid->sid());
}

using test::GuidSequence;

TEST_F(Containers, NewElementsTakeFreshIdentifiersAndCopiesTheSources) {
  GuidSequence guids;
  ZtListZtNew<UnitId> units;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(units.Append(New<UnitId>()), kStatusOk);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(units.GetAt(i)->unitID.Data1, i + 1);
  units.GetAt(1)->type = 7;
  units.GetAt(1)->action = 5;

  ZtListZtNew<UnitId> copy;
  ASSERT_EQ(copy.CopyFrom(units), kStatusOk);
  EXPECT_EQ(guids.issued(), 6u);  // every copy was built with an identifier of its own...
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.GetAt(i)->unitID.Data1, i + 1);  // ...which the source's replaced
    EXPECT_EQ(copy.GetAt(i)->type, 3u);
  }
  EXPECT_EQ(copy.GetAt(1)->action, 5u);
}

TEST(Guid, SystemIdentifiersDiffer) {
  const GUID a = platform::CreateGuid();
  const GUID b = platform::CreateGuid();
  const GUID zero{};
  EXPECT_NE(std::memcmp(&a, &b, sizeof(GUID)), 0);
  EXPECT_NE(std::memcmp(&a, &zero, sizeof(GUID)), 0);
}

TEST_F(Containers, ConstructionAppliesTheRegisteredDefaults) {
  TypeRegistry registry;
  registry.Register<EventItem>("EventItem", [](RecordBuilder<EventItem>& b) {
    b.Member(
        &EventItem::level, "level", "DWORD", +[](EventItem& r) {
          r.level = 7;
          ++EventItem::defaulted;
        });
    b.Member(&EventItem::comment, "comment", "ZTUString", Text{u"none"});
  });
  EventItem::registry = &registry;
  EventItem::defaulted = 0;

  EventItem item;
  EXPECT_EQ(item.level, 7u);
  EXPECT_EQ(std::u16string(item.comment.c_str()), u"none");

  // A list copy receives the defaults first, then the source's members.
  item.level = 2;
  ASSERT_EQ(item.comment.Assign(u"seen"), kStatusOk);
  ZtListZtNew<EventItem> copy;
  EventItem::defaulted = 0;
  ASSERT_EQ(copy.AppendCopy(&item), kStatusOk);
  EXPECT_EQ(EventItem::defaulted, 1);
  EXPECT_EQ(copy.GetAt(0)->level, 2u);
  EXPECT_EQ(std::u16string(copy.GetAt(0)->comment.c_str()), u"seen");
  EventItem::registry = nullptr;
}

// Another C++ type registered first under the record's name lends it none of its defaults:
// the record keeps its initialisers.
TEST_F(Containers, ConstructionTakesNoDefaultsOfAnotherTypeUnderItsName) {
  struct Other {
    ZTUString text;
    ZTUString more;
  };
  TypeRegistry registry;
  registry.Register<Other>("EventItem", [](RecordBuilder<Other>& b) {
    b.Member(&Other::text, "text", "ZTUString", Text{u"other"});
    b.Member(&Other::more, "more", "ZTUString", Text{u"more"});
  });
  EventItem::registry = &registry;
  const EventItem item;
  EventItem::registry = nullptr;
  EXPECT_EQ(item.level, 0u);
  EXPECT_EQ(item.comment.size(), 0u);
}

TEST(RegisteredDefaults, ProcessRegistryLeavesUnknownTypesAsInitialised) {
  EXPECT_EQ(Unlisted().level, 5u);
}

}  // namespace
}  // namespace zt
