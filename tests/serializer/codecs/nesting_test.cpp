// Nesting: records that hold records of their own type, as deep as a peer's bytes or a program
// make them, against the registry's nesting limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "support/any_record.h"
#include "support/bytes.h"
#include "support/catalogue_fill.h"
#include "support/plans.h"
#include "support/wire_builder.h"
#include "zt/records/all.h"
#include "zt/zt.h"

namespace zt {

// A record that holds records of its own type, in each form a record can hold another.
struct NestList {
  ZtListZtNew<NestList> kids;
  uint32_t tag = 0;
};
struct NestShared : Referenceable {
  TPtr<NestShared> next;
  uint32_t tag = 0;
};
struct NestNode : list_node<NestNode>, HeapAllocated {
  linked_list<NestNode> kids;
  uint32_t tag = 0;
};
struct NestLists {
  ZtArray<ZtListZtNew<NestLists>> kids;  // a container of containers
  uint32_t tag = 0;
};
// Through a record of another type: an array of cells, each holding a list of the first.
struct NestCelled;
struct NestCell {
  ZtListZtNew<NestCelled> kids;
};
struct NestCelled {
  ZtArray<NestCell> cells;
  uint32_t tag = 0;
};
// Through a map: each node holds a list of the record that holds the map.
struct NestMapped;
struct NestMapNode : list_node<NestMapNode>, HeapAllocated {
  ZtListZtNew<NestMapped> kids;
};
using NestMap =
    ZtHashMap<NestMapNode, ZTUString, 64, 0, linked_list<NestMapNode>, ZtNodeOwnership::kOwnsNodes>;
struct NestMapped {
  NestMap nodes;
  uint32_t tag = 0;
};
// Through a nested record: its list holds the record around it. A list registered after it
// holds it too, so that its records are read over where they lie, a nested record's default
// keeping what it held.
struct Via;
struct ViaInner {
  ZtListZtNew<Via> kids;
};
struct Via {
  ViaInner inner;
  uint32_t tag = 0;
};
struct ViaHeld {
  ZtListZtNew<Via> vias;
};
// The forms the type bounds, each on its own: a base part, a nested record, a fixed array of
// records, and a list of records that hold nothing more (read and measured where they lie),
// holding one record or none.
struct NestLeaf {
  uint32_t v = 0;
};
struct NestBased : NestLeaf {};
struct NestInner {
  NestLeaf inner;
};
struct NestPair {
  NestLeaf pair[2];
};
struct NestLeaves {
  ZtListZtNew<NestLeaf> leaves;
};
struct NestNoLeaves {
  ZtListZtNew<NestLeaf> leaves;
};

ZT_RECORD_TYPE(NestList);
ZT_RECORD_TYPE(NestShared);
ZT_RECORD_TYPE(NestNode);
ZT_RECORD_TYPE(NestLists);
ZT_RECORD_TYPE(NestCell);
ZT_RECORD_TYPE(NestCelled);
ZT_RECORD_TYPE(NestMapNode);
ZT_RECORD_TYPE(NestMapped);
ZT_RECORD_TYPE(ViaInner);
ZT_RECORD_TYPE(Via);
ZT_RECORD_TYPE(ViaHeld);
ZT_RECORD_TYPE(NestLeaf);
ZT_RECORD_TYPE(NestBased);
ZT_RECORD_TYPE(NestInner);
ZT_RECORD_TYPE(NestPair);
ZT_RECORD_TYPE(NestLeaves);
ZT_RECORD_TYPE(NestNoLeaves);

ZT_DESCRIBE(NestList) {
  ZT_MEMBER(kids, "ZtListZtNew<NestList>");
  ZT_MEMBER(tag, "DWORD");
}
ZT_DESCRIBE(NestShared) {
  ZT_MEMBER(next, "TPtr<NestShared>");
  ZT_MEMBER(tag, "DWORD");
}
ZT_DESCRIBE(NestNode) {
  ZT_MEMBER(kids, "linked_list<NestNode>");
  ZT_MEMBER(tag, "DWORD");
}
ZT_DESCRIBE(NestLists) {
  ZT_MEMBER(kids, "ZtArray<ZtListZtNew<NestLists>>");
  ZT_MEMBER(tag, "DWORD");
}
ZT_DESCRIBE(NestCell) { ZT_MEMBER(kids, "ZtListZtNew<NestCelled>"); }
ZT_DESCRIBE(NestCelled) {
  ZT_MEMBER(cells, "ZtArray<NestCell>");
  ZT_MEMBER(tag, "DWORD");
}
ZT_DESCRIBE(NestMapNode) { ZT_MEMBER(kids, "ZtListZtNew<NestMapped>"); }
ZT_DESCRIBE(NestMapped) {
  ZT_MEMBER(nodes, "NestMap");
  ZT_MEMBER(tag, "DWORD");
}
ZT_DESCRIBE(ViaInner) { ZT_MEMBER(kids, "ZtListZtNew<Via>"); }
ZT_DESCRIBE(Via) {
  ZT_MEMBER(inner, "ViaInner");
  ZT_MEMBER(tag, "DWORD");
}
ZT_DESCRIBE(ViaHeld) { ZT_MEMBER(vias, "ZtListZtNew<Via>"); }
ZT_DESCRIBE(NestLeaf) { ZT_MEMBER(v, "DWORD"); }
ZT_DESCRIBE(NestBased) { ZT_BASE(NestLeaf); }
ZT_DESCRIBE(NestInner) { ZT_MEMBER(inner, "NestLeaf"); }
ZT_DESCRIBE(NestPair) { ZT_MEMBER(pair, "NestLeaf[2]"); }
ZT_DESCRIBE(NestLeaves) { ZT_MEMBER(leaves, "ZtListZtNew<NestLeaf>"); }
ZT_DESCRIBE(NestNoLeaves) { ZT_MEMBER(leaves, "ZtListZtNew<NestLeaf>"); }

namespace {

using test::Bytes;
using test::Content;
using test::operator+;
using test::UsingPlans;

TypeRegistry& Nests(TypeRegistry& registry) {
  RegisterRecords<NestList, NestShared, NestNode, NestLists, NestCell, NestCelled, NestMapNode,
                  NestMapped, ViaInner, Via, ViaHeld, NestLeaf, NestBased, NestInner, NestPair,
                  NestLeaves, NestNoLeaves>(registry);
  return registry;
}

// Chains of each form, `levels` struct records deep from the root (the root's own counted),
// each record tagged with its depth.
void Chain(NestList& root, uint32_t levels) {
  NestList* at = &root;
  for (uint32_t k = 1; k < levels; ++k) {
    ASSERT_EQ(at->kids.AppendNew(&at), Status(kStatusOk));
    at->tag = k;
  }
}
// Each record below the root made on the heap and linked under the one above.
template <class T, class Link>
void ChainOfNew(T& root, uint32_t levels, Link link) {
  T* at = &root;
  for (uint32_t k = 1; k < levels; ++k) {
    auto* next = new (std::nothrow) T;
    ASSERT_NE(next, nullptr);
    next->tag = k;
    link(*at, next);
    at = next;
  }
}
void Chain(NestShared& root, uint32_t levels) {
  ChainOfNew(root, levels, [](NestShared& at, NestShared* next) { at.next = next; });
}
void Chain(NestNode& root, uint32_t levels) {
  ChainOfNew(root, levels, [](NestNode& at, NestNode* next) { at.kids.PushBack(next); });
}
void Chain(NestLists& root, uint32_t levels) {
  NestLists* at = &root;
  for (uint32_t k = 1; k < levels; ++k) {
    ASSERT_EQ(at->kids.Resize(1, at->kids.Position(0)), Status(kStatusOk));
    ASSERT_EQ(at->kids[0].AppendNew(&at), Status(kStatusOk));
    at->tag = k;
  }
}
void Chain(NestCelled& root, uint32_t levels) {
  // Each step down takes two levels: the cell, then the record it holds.
  NestCelled* at = &root;
  for (uint32_t k = 2; k < levels; k += 2) {
    ASSERT_EQ(at->cells.Resize(1, at->cells.Position(0)), Status(kStatusOk));
    ASSERT_EQ(at->cells[0].kids.AppendNew(&at), Status(kStatusOk));
    at->tag = k;
  }
  if (levels % 2 == 0) {
    ASSERT_EQ(at->cells.Resize(1, at->cells.Position(0)), Status(kStatusOk));
  }
}
void Chain(NestMapped& root, uint32_t levels) {
  // As through cells: the node, then the record it holds, in the map's last bucket.
  NestMapped* at = &root;
  NestMapNode* node = nullptr;
  for (uint32_t k = 2; k <= levels; ++k) {
    if (k % 2 == 0) {
      node = new (std::nothrow) NestMapNode;
      ASSERT_NE(node, nullptr);
      at->nodes.Bucket(63)->PushBack(node);
    } else {
      ASSERT_EQ(node->kids.AppendNew(&at), Status(kStatusOk));
      at->tag = k;
    }
  }
}
void Chain(Via& root, uint32_t levels) {
  // Each step down takes two levels, the nested record then the record its list holds: a
  // chain of an odd number of levels goes one deeper.
  Via* at = &root;
  for (uint32_t k = 3; k <= levels; k += 2) {
    ASSERT_EQ(at->inner.kids.AppendNew(&at), Status(kStatusOk));
    at->tag = k;
  }
}
// The bounded forms take two levels, always; an empty list of records takes none.
template <class T>
inline constexpr bool kBounded =
    std::is_same_v<T, NestBased> || std::is_same_v<T, NestInner> || std::is_same_v<T, NestPair> ||
    std::is_same_v<T, NestLeaves> || std::is_same_v<T, NestNoLeaves>;
template <class T>
requires kBounded<T>
void Chain(T& record, uint32_t) {
  if constexpr (std::is_same_v<T, NestLeaves>) {
    NestLeaf* leaf;
    ASSERT_EQ(record.leaves.AppendNew(&leaf), Status(kStatusOk));
  }
}

// What one form does at a registry's limit: `levels` is how deep its chain goes.
struct Outcome {
  Status serialized;
  Bytes left;  // the buffer after the write
  // Written by the type and as a value, after the same two bytes: a write that measures first
  // and, refused there, writes member by member.
  Status recorded;
  Status valued;
  Bytes left_by_the_others;
  Status measured;
  Status read;
  bool operator==(const Outcome&) const = default;
};
void PrintTo(const Outcome& outcome, std::ostream* os) {
  *os << "{written " << ::testing::PrintToString(outcome.serialized) << " leaving "
      << outcome.left.size() << " bytes, by the type " << ::testing::PrintToString(outcome.recorded)
      << " and as a value " << ::testing::PrintToString(outcome.valued) << " leaving "
      << outcome.left_by_the_others.size() << " bytes, measured "
      << ::testing::PrintToString(outcome.measured) << ", read "
      << ::testing::PrintToString(outcome.read) << "}";
}

template <class T>
Outcome WriteAndRead(const TypeRegistry& registry, uint32_t levels, const Bytes& stream) {
  Outcome outcome;
  T record;
  Chain(record, levels);
  ZtBinaryArray out;
  EXPECT_EQ(out.AssignBytes("ab", 2), Status(kStatusOk));
  out.SetCursor(2);
  outcome.serialized = registry.Serialize(record, &out);
  outcome.left = Content(out);
  ZtBinaryArray others;
  EXPECT_EQ(others.AssignBytes("ab", 2), Status(kStatusOk));
  others.SetCursor(2);
  outcome.recorded = registry.FindTypeOf<T>()->WriteRecord(&record, &others, nullptr);
  outcome.valued = WriteValue(registry, &others, nullptr, record);
  outcome.left_by_the_others = Content(others);
  uint32_t acc = 0;
  outcome.measured = WriteValue(registry, nullptr, &acc, record);
  Bytes copy = stream;
  ZtBinaryArray in;
  in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
  T back;  // holding a chain already: the read goes over its records
  Chain(back, levels);
  outcome.read = registry.Deserialize(&back, &in);
  return outcome;
}

// Each form at a limit of `limit` levels, with a chain that fills them and one that passes
// them by one (a form the type bounds always takes `deepest` levels): the first writes,
// measures and reads back; the second is refused every way, the buffer it would have been
// written to as it was, through the plans and member by member alike.
template <class T>
void ExpectLimitHolds(uint32_t limit, uint32_t deepest) {
  SCOPED_TRACE(RecordTraits<T>::kName);
  TypeRegistry deeper;
  ASSERT_EQ(Nests(deeper).SetNestingLimit(limit + 2), Status(kStatusOk));
  constexpr bool bounded = kBounded<T>;
  for (const uint32_t levels : {deepest, deepest + 1}) {
    T record;
    Chain(record, levels);
    ZtBinaryArray written;
    ASSERT_EQ(deeper.Serialize(record, &written), Status(kStatusOk));
    const Bytes stream = Content(written);

    TypeRegistry at_limit;
    const uint32_t levels_taken = bounded ? deepest : levels;
    ASSERT_EQ(Nests(at_limit).SetNestingLimit(bounded ? limit + deepest - levels : limit),
              Status(kStatusOk));
    const Outcome planned = WriteAndRead<T>(at_limit, levels, stream);
    const Outcome generic = [&] {
      const UsingPlans generic_path(false);
      return WriteAndRead<T>(at_limit, levels, stream);
    }();
    EXPECT_EQ(planned, generic);
    if (levels_taken <= at_limit.nesting_limit()) {
      EXPECT_EQ(planned.serialized, Status(kStatusOk));
      EXPECT_EQ(test::Bytes(planned.left.begin() + 2, planned.left.end()), stream);
      EXPECT_EQ(planned.recorded, Status(kStatusOk));
      EXPECT_EQ(planned.valued, Status(kStatusOk));
      EXPECT_EQ(planned.measured, Status(kStatusOk));
      EXPECT_EQ(planned.read, Status(kStatusOk));
    } else {
      EXPECT_EQ(planned.serialized, Status(kStatusTooDeep));
      EXPECT_EQ(planned.left, (Bytes{'a', 'b'}));
      EXPECT_EQ(planned.recorded, Status(kStatusTooDeep));
      EXPECT_EQ(planned.valued, Status(kStatusTooDeep));
      EXPECT_EQ(planned.left_by_the_others, (Bytes{'a', 'b'}));
      EXPECT_EQ(planned.measured, Status(kStatusTooDeep));
      EXPECT_EQ(planned.read, Status(kStatusTooDeep));
    }
  }
}

// Every struct record takes a level below the one that holds it, in every form of holding: a
// pointer list, a shared pointer, an intrusive list, an array of lists, an array of records
// holding lists, a map of nodes holding lists, a nested record holding a list, and the forms
// the type bounds (a base part, a nested record, a fixed array, a list of records holding
// none). An empty list of records opens no level: a record holding one writes, measures and
// reads at the least limit, its own level all it takes.
TEST(Nesting, EveryFormOfHoldingTakesALevelForEachRecord) {
  {
    // Via's records in a list are read over where they lie, telling what defaults kept.
    TypeRegistry registry;
    const internal::ReadOverPlan& via =
        internal::SerializerAccess::ReadOverOf(*Nests(registry).FindTypeOf<Via>());
    ASSERT_TRUE(via.in_place());
    ASSERT_FALSE(via.defaults_replace());
  }
  ExpectLimitHolds<NestList>(5, 5);
  ExpectLimitHolds<NestShared>(5, 5);
  ExpectLimitHolds<NestNode>(5, 5);
  ExpectLimitHolds<NestLists>(5, 5);
  ExpectLimitHolds<NestCelled>(6, 6);
  ExpectLimitHolds<NestMapped>(6, 6);
  ExpectLimitHolds<Via>(6, 6);
  ExpectLimitHolds<NestBased>(2, 2);
  ExpectLimitHolds<NestInner>(2, 2);
  ExpectLimitHolds<NestPair>(2, 2);
  ExpectLimitHolds<NestLeaves>(2, 2);
  ExpectLimitHolds<NestNoLeaves>(2, 1);  // at limits of 2 and 1
}

// A container on its own is no level: its records are the first.
TEST(Nesting, AContainersRecordsOnTheirOwnStartAtTheFirstLevel) {
  TypeRegistry registry;
  ASSERT_EQ(Nests(registry).SetNestingLimit(3), Status(kStatusOk));
  for (const uint32_t levels : {3u, 4u}) {
    ZtListZtNew<NestList> list;
    NestList* first;
    ASSERT_EQ(list.AppendNew(&first), Status(kStatusOk));
    Chain(*first, levels);
    ZtBinaryArray out;
    const Status expected = levels <= 3 ? Status(kStatusOk) : Status(kStatusTooDeep);
    EXPECT_EQ(WriteValue(registry, &out, nullptr, list), expected);
    if (expected.failed()) {
      EXPECT_EQ(out.size(), 0u);
      ASSERT_EQ(registry.SetNestingLimit(4), Status(kStatusOk));
      ASSERT_EQ(WriteValue(registry, &out, nullptr, list), Status(kStatusOk));
      ASSERT_EQ(registry.SetNestingLimit(3), Status(kStatusOk));
    }
    out.SetCursor(0);
    ZtListZtNew<NestList> back;
    EXPECT_EQ(ReadValue(registry, &out, back), expected);
  }
}

// The bytes of a NestList top-level record `levels` records deep, each record holding the next
// in its list and tagged with its depth, written by hand: what a peer may send.
Bytes DeepStream(const ZtStructRegBase& type, uint32_t levels) {
  const uint32_t kids = type.members()[0].key();
  const uint32_t tag = type.members()[1].key();
  // Each record: its header, the list's entry and list headers, the next record, its tag.
  constexpr uint32_t kRecordBytes = 8 + 8 + 16 + 12;
  Bytes out = test::Words({type.hash(), 0});
  out.reserve(size_t{kRecordBytes} * levels + 8);
  const auto append = [&](std::initializer_list<uint32_t> words) {
    const Bytes bytes = test::Words(words);
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  for (uint32_t k = 0; k < levels; ++k) {
    const uint32_t below = kRecordBytes * (levels - k - 1);
    append(
        {kRecordBytes + below, 0, 24 + below, kids, 0, k + 1 < levels ? 1u : 0u, type.hash(), 1});
  }
  for (uint32_t k = levels; k-- > 0;) append({12, tag, k});
  test::Reseal(out);
  return out;
}

// Lets go of a chain iteratively: each list is made a view of its one record, which is then
// let go the same way, so that no destructor goes down the chain.
void LetGo(NestList& root) {
  std::vector<NestList*> chain;
  for (NestList* at = &root; at->kids.count() != 0; at = at->kids.GetAt(0)) {
    chain.push_back(at->kids.GetAt(0));
    at->kids.SetDoesNotOwn(true);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) Delete(*it);
}

// A peer's 4.4 MB nesting a record a hundred thousand deep: read one level a record, that
// would take far more stack than a thread has. The read is refused at the registry's limit,
// by the typed call, by name and as a value, through the plans and member by member, and
// leaves the records it read above the limit.
TEST(Nesting, APeersRecordsNestedAHundredThousandDeepAreRefusedAtTheLimit) {
  TypeRegistry registry;
  const ZtStructRegBase& type = *Nests(registry).FindTypeOf<NestList>();
  Bytes stream = DeepStream(type, 100'000);
  ASSERT_EQ(stream.size(), 4'400'008u);
  // The same records as the elements of a list on its own, the first of them at the first
  // level.
  Bytes as_list = test::Words({0, 1, type.hash(), 1}) + Bytes(stream.begin() + 8, stream.end());
  ZtBinaryArray as_list_in;
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "through the plans" : "member by member");
    const UsingPlans using_plans(plans);
    for (int road = 0; road < 3; ++road) {
      ZtBinaryArray in;
      in.Attach(stream.data(), static_cast<uint32_t>(stream.size()));
      NestList back;
      Status status;
      if (road == 0) status = registry.Deserialize(&back, &in);
      if (road == 1) status = registry.DeserializeByName(&back, &in, "NestList");
      if (road == 2) {
        as_list_in.Attach(as_list.data(), static_cast<uint32_t>(as_list.size()));
        status = ReadValue(registry, &as_list_in, back.kids);
      }
      EXPECT_EQ(status, Status(kStatusTooDeep)) << road;
      // As for any record that fails inside a list, each list down the chain released the
      // record it was reading: the top-level one holds none.
      EXPECT_EQ(back.kids.count(), 0u) << road;
    }
  }
  // Within a raised limit, such a stream reads whole.
  ASSERT_EQ(registry.SetNestingLimit(500), Status(kStatusOk));
  Bytes raised = DeepStream(type, 500);
  ZtBinaryArray in;
  in.Attach(raised.data(), static_cast<uint32_t>(raised.size()));
  NestList back;
  ASSERT_EQ(registry.Deserialize(&back, &in), Status(kStatusOk));
  ZtBinaryArray again;
  ASSERT_EQ(registry.Serialize(back, &again), Status(kStatusOk));
  EXPECT_EQ(Content(again), raised);
  stream = DeepStream(type, 501);
  in.Attach(stream.data(), static_cast<uint32_t>(stream.size()));
  EXPECT_EQ(registry.Deserialize(&back, &in), Status(kStatusTooDeep));
}

// A chain a program built a hundred thousand deep: measuring it would go down one level a
// record. Every write refuses it, the buffer and the count as they were, and so does a write
// with neither a buffer nor a count.
TEST(Nesting, ARecordBuiltAHundredThousandDeepIsRefusedTheBufferAsItWas) {
  TypeRegistry registry;
  const ZtStructRegBase& type = *Nests(registry).FindTypeOf<NestList>();
  NestList root;
  Chain(root, 100'000);
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "through the plans" : "member by member");
    const UsingPlans using_plans(plans);
    ZtBinaryArray out;
    ASSERT_EQ(out.AssignBytes("ab", 2), Status(kStatusOk));
    out.SetCursor(2);
    uint32_t acc = 7;
    EXPECT_EQ(registry.Serialize(root, &out), Status(kStatusTooDeep));
    EXPECT_EQ(registry.SerializeByName(&root, &out, "NestList"), Status(kStatusTooDeep));
    EXPECT_EQ(type.WriteRecord(&root, &out, &acc), Status(kStatusTooDeep));
    EXPECT_EQ(WriteValue(registry, &out, &acc, root), Status(kStatusTooDeep));
    EXPECT_EQ(WriteValue(registry, &out, &acc, root.kids), Status(kStatusTooDeep));
    EXPECT_EQ(Content(out), (Bytes{'a', 'b'}));
    EXPECT_EQ(out.cursor(), 2u);
    // Appended after the content, from a cursor that stands before its end.
    out.SetCursor(1);
    EXPECT_EQ(type.WritePlanned(&root, &out), Status(kStatusTooDeep));
    EXPECT_EQ(Content(out), (Bytes{'a', 'b'}));
    EXPECT_EQ(out.cursor(), 1u);
    out.SetCursor(2);
    EXPECT_EQ(type.WriteRecord(&root, nullptr, &acc), Status(kStatusTooDeep));
    EXPECT_EQ(WriteValue(registry, nullptr, &acc, root), Status(kStatusTooDeep));
    EXPECT_EQ(acc, 7u);
    EXPECT_EQ(type.WriteRecord(&root, nullptr, nullptr), Status(kStatusTooDeep));
    EXPECT_EQ(registry.SerializeByName(&root, nullptr, "NestList"), Status(kStatusTooDeep));
    EXPECT_EQ(WriteValue(registry, nullptr, nullptr, root), Status(kStatusTooDeep));
    EXPECT_EQ(WriteValue(registry, nullptr, nullptr, root.kids), Status(kStatusTooDeep));
  }
  LetGo(root);
}

// The limit is the registry's: the default, a raised one, and no limit of 0.
TEST(Nesting, TheLimitIsTheRegistrysOwn) {
  TypeRegistry registry;
  const ZtStructRegBase& type = *Nests(registry).FindTypeOf<NestList>();
  EXPECT_EQ(registry.nesting_limit(), kDefaultNestingLimit);
  EXPECT_EQ(registry.SetNestingLimit(0), Status(kStatusInvalidParameter));
  EXPECT_EQ(registry.nesting_limit(), kDefaultNestingLimit);
  for (const uint32_t limit : {kDefaultNestingLimit, 1u, 500u}) {
    ASSERT_EQ(registry.SetNestingLimit(limit), Status(kStatusOk));
    for (const uint32_t levels : {limit, limit + 1}) {
      Bytes stream = DeepStream(type, levels);
      ZtBinaryArray in;
      in.Attach(stream.data(), static_cast<uint32_t>(stream.size()));
      NestList back;
      EXPECT_EQ(registry.Deserialize(&back, &in),
                levels <= limit ? Status(kStatusOk) : Status(kStatusTooDeep))
          << limit << " " << levels;
    }
  }
  // The process-wide registry keeps the default.
  EXPECT_EQ(Registry().nesting_limit(), kDefaultNestingLimit);
}

// The levels of the deepest record of each registered type, from the descriptions: one for
// the record, and those of the deepest it holds (a base part, a nested record, the records of
// a fixed array, a container or a shared pointer).
uint32_t DeepestLevels(const ZtStructRegBase& type,
                       std::map<const ZtStructRegBase*, uint32_t>& known) {
  if (const auto it = known.find(&type); it != known.end()) return it->second;
  uint32_t below = 0;
  for (const ZtStructInfo& b : type.bases()) {
    if (b.base != nullptr) below = std::max(below, DeepestLevels(*b.base, known));
  }
  for (const ZtMemberInfo& m : type.members()) {
    if (m.reached_type() != nullptr)
      below = std::max(below, DeepestLevels(*m.reached_type(), known));
  }
  return known[&type] = below + 1;
}

// The catalogue's records nest twelve levels at most, far below the default limit: the
// deepest of its types (a group list, down through a group's policy, its audit filter and the
// protocol rules of its rule) holds twelve records one inside another, and reads and writes
// within twelve levels but not within eleven. Every type's filled record reads within twelve.
TEST(Nesting, TheCataloguesRecordsNestTwelveLevelsAtMost) {
  std::map<const ZtStructRegBase*, uint32_t> known;
  uint32_t deepest = 0;
  for (const auto& type : Registry().types()) {
    deepest = std::max(deepest, DeepestLevels(*type, known));
  }
  EXPECT_EQ(deepest, 12u);
  EXPECT_GE(kDefaultNestingLimit, 8 * deepest);

  TSSGroupsList groups;
  TSSClientGroupsListItem* item;
  ASSERT_EQ(groups.groups.AppendNew(&item), Status(kStatusOk));
  ZTFWAuditPolicy& audit = item->maskedPolicy.Policy.audit.FWAuditPolicy;
  audit.pPacketAuditFilter = new (std::nothrow) ZTFW_AuditFilter;
  ASSERT_NE(audit.pPacketAuditFilter.get(), nullptr);
  ZtArray<ZtMultiProtocolsRule>& multi = audit.pPacketAuditFilter->Rule.ProtocolsFilter;
  ASSERT_EQ(multi.Resize(1, multi.Position(0)), Status(kStatusOk));
  ASSERT_EQ(multi[0].Filter.Resize(1, multi[0].Filter.Position(0)), Status(kStatusOk));
  ZtArray<ZtProtocolsFieldRule>& fields = multi[0].Filter[0].FieldData;
  ASSERT_EQ(fields.Resize(1, fields.Position(0)), Status(kStatusOk));
  ASSERT_EQ(fields[0].EnumsData.Resize(1, fields[0].EnumsData.Position(0)), Status(kStatusOk));

  TypeRegistry twelve;
  RegisterRecordGroups(twelve);
  ASSERT_EQ(twelve.SetNestingLimit(12), Status(kStatusOk));
  TypeRegistry eleven;
  RegisterRecordGroups(eleven);
  ASSERT_EQ(eleven.SetNestingLimit(11), Status(kStatusOk));
  ZtBinaryArray out;
  EXPECT_EQ(eleven.Serialize(groups, &out), Status(kStatusTooDeep));
  ASSERT_EQ(twelve.Serialize(groups, &out), Status(kStatusOk));
  for (const TypeRegistry* registry : {&twelve, &eleven}) {
    out.SetCursor(0);
    TSSGroupsList back;
    EXPECT_EQ(registry->Deserialize(&back, &out),
              registry == &twelve ? Status(kStatusOk) : Status(kStatusTooDeep));
  }

  const test::Catalogue catalogue = test::CatalogueOf(twelve);
  test::Filler filler(catalogue, test::FillSizes{.text_length = 2, .elements = 1, .depth = 16});
  uint32_t filled = 0;
  for (const test::Shape& shape : catalogue.shapes) {
    const std::optional<Bytes> stream = filler.Stream(shape);
    if (!stream) continue;
    ++filled;
    Bytes copy = *stream;
    ZtBinaryArray in;
    in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
    test::AnyRecord record(*shape.type);
    EXPECT_EQ(twelve.DeserializeByName(record.get(), &in, shape.type->name()), Status(kStatusOk))
        << shape.type->name();
  }
  EXPECT_GT(filled, 1'000u);
}

}  // namespace
}  // namespace zt
