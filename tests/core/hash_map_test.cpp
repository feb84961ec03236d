#include "zt/core/hash_map.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/heap_probe.h"
#include "zt/core/array.h"
#include "zt/core/heap.h"
#include "zt/core/wide_string.h"

namespace zt {
namespace {

// A heap node of the statistics kind: a name and a counter; copies start unlinked.
struct Stat : list_node<Stat>, HeapAllocated {
  static inline int live = 0;
  explicit Stat(int name) : name(name) { ++live; }
  Stat(const Stat& other)
      : list_node<Stat>(other), HeapAllocated(), name(other.name), hits(other.hits) {
    ++live;
  }
  ~Stat() override { --live; }
  int name;
  int hits = 0;
};

using StatList = linked_list<Stat>;
using StatMap = ZtHashMap<Stat, int, 64, 0, StatList, ZtNodeOwnership::kOwnsNodes>;
using StaticMap = ZtHashMap<Stat, int, 256, 0, StatList, ZtNodeOwnership::kBorrowsNodes>;

std::vector<int> Names(const StatList& bucket) {
  std::vector<int> out;
  for (const Stat& s : bucket) out.push_back(s.name);
  return out;
}

void Link(StatMap& map, int bucket, int name) {
  Stat* s = new (std::nothrow) Stat(name);
  ASSERT_NE(s, nullptr);
  map.Bucket(bucket)->PushBack(s);
}

class HashMap : public ::testing::Test {
 protected:
  void SetUp() override { Stat::live = 0; }
  void TearDown() override {
    EXPECT_EQ(Stat::live, 0);
    EXPECT_EQ(heap_.live_blocks(), 0u);
  }
  test::HeapProbe heap_;
};

// A node in any one bucket makes the map non-empty: every bucket is looked at, the last
// ones of a count that is not a multiple of four included.
TEST_F(HashMap, ANodeInAnyBucketMakesTheMapNonEmpty) {
  using SixBuckets = ZtHashMap<Stat, int, 6, 0, StatList, ZtNodeOwnership::kOwnsNodes>;
  SixBuckets six;
  EXPECT_TRUE(six.IsEmpty());
  for (int bucket = 0; bucket < six.BucketCount(); ++bucket) {
    Stat* s = new (std::nothrow) Stat(bucket);
    ASSERT_NE(s, nullptr);
    six.Bucket(bucket)->PushBack(s);
    EXPECT_FALSE(six.IsEmpty()) << "bucket " << bucket;
    six.Clear();
    EXPECT_TRUE(six.IsEmpty()) << "bucket " << bucket;
  }
  StatMap map;
  for (int bucket : {0, 1, 2, 3, 61, 62, 63}) {
    Link(map, bucket, bucket);
    EXPECT_FALSE(map.IsEmpty()) << "bucket " << bucket;
    map.Clear();
    EXPECT_TRUE(map.IsEmpty()) << "bucket " << bucket;
  }
}

TEST_F(HashMap, CountSumsEveryBucket) {
  StatMap map;
  EXPECT_EQ(map.BucketCount(), 64);
  EXPECT_EQ(map.Count(), 0);
  for (int name : {1, 2, 3}) Link(map, 7, name);
  Link(map, 40, 4);
  EXPECT_EQ(map.Count(), 4);
  EXPECT_EQ(Names(*map.Bucket(7)), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(map.Bucket(64), nullptr);
  EXPECT_EQ(map.Bucket(-1), nullptr);
}

TEST_F(HashMap, CopyFromReplacesTheNodesBucketByBucket) {
  StatMap source;
  Link(source, 3, 30);
  Link(source, 3, 31);
  Link(source, 63, 630);
  source.Bucket(3)->begin()->hits = 5;

  StatMap target;
  Link(target, 3, 99);
  Link(target, 10, 100);
  ASSERT_EQ(target.CopyFrom(source), Status(kStatusOk));
  EXPECT_EQ(target.Count(), 3);
  EXPECT_EQ(Names(*target.Bucket(3)), (std::vector<int>{30, 31}));
  EXPECT_EQ(Names(*target.Bucket(63)), (std::vector<int>{630}));
  EXPECT_TRUE(target.Bucket(10)->IsEmpty());
  const Stat& copy = *target.Bucket(3)->begin();
  EXPECT_NE(&copy, &*source.Bucket(3)->begin());
  EXPECT_EQ(copy.hits, 5);
  EXPECT_EQ(copy.owner(), target.Bucket(3));
  EXPECT_EQ(Stat::live, 6);  // the target's old nodes are gone; the source is untouched
  EXPECT_EQ(source.Count(), 3);

  // From itself: nothing changes.
  ASSERT_EQ(target.CopyFrom(target), Status(kStatusOk));
  EXPECT_EQ(target.Count(), 3);

  // From an empty map: this is how a statistics member is reset.
  StatMap empty;
  ASSERT_EQ(target.CopyFrom(empty), Status(kStatusOk));
  EXPECT_EQ(target.Count(), 0);
  EXPECT_EQ(Stat::live, 3);
}

// An owning map is a value of the records that hold it: copied node by node into the same
// buckets, and reset by assigning a new map.
TEST_F(HashMap, OwningMapsCopyAndAssignLikeValues) {
  StatMap source;
  Link(source, 3, 30);
  Link(source, 3, 31);
  Link(source, 63, 630);
  StatMap copy(source);
  EXPECT_EQ(Names(*copy.Bucket(3)), (std::vector<int>{30, 31}));
  EXPECT_EQ(Names(*copy.Bucket(63)), (std::vector<int>{630}));
  EXPECT_NE(&*copy.Bucket(3)->begin(), &*source.Bucket(3)->begin());

  StatMap target;
  Link(target, 10, 100);
  target = source;
  EXPECT_TRUE(target.Bucket(10)->IsEmpty());
  EXPECT_EQ(target.Count(), 3);
  StatMap& same = target;
  target = same;
  EXPECT_EQ(target.Count(), 3);
  EXPECT_EQ(Stat::live, 9);
  target = StatMap();
  EXPECT_EQ(target.Count(), 0);
  EXPECT_EQ(target.BucketCount(), 64);
  EXPECT_EQ(Stat::live, 6);
  static_assert(!std::is_copy_constructible_v<StaticMap>);
  static_assert(!std::is_copy_assignable_v<StaticMap>);
}

// A copy of an empty map is a usable empty map with its buckets, as a copy of a map with
// nodes is: made by construction, or assigned to a map that lost its buckets to a move.
TEST_F(HashMap, ACopyOfAnEmptyMapHasItsBuckets) {
  const StatMap empty;
  StatMap copy(empty);
  StatMap assigned;
  StatMap taker(std::move(assigned));
  ASSERT_EQ(assigned.BucketCount(), 0);
  assigned = empty;
  StatMap copied;
  StatMap other_taker(std::move(copied));
  ASSERT_EQ(copied.CopyFrom(empty), Status(kStatusOk));
  for (StatMap* map : {&copy, &assigned, &copied}) {
    EXPECT_EQ(map->BucketCount(), 64);
    EXPECT_TRUE(map->IsEmpty());
    for (const int bucket : {0, 63}) {
      ASSERT_NE(map->Bucket(bucket), nullptr) << bucket;
      Link(*map, bucket, bucket);
    }
    EXPECT_EQ(map->Count(), 2);
  }
}

TEST_F(HashMap, CopyFromReportsRefusedNodesAndKeepsTheTarget) {
  StatMap source;
  Link(source, 3, 30);
  Link(source, 3, 31);
  Link(source, 63, 630);
  StatMap target;
  Link(target, 10, 100);
  heap_.FailRequest(3);  // the copies' buckets, node 30, then node 31
  EXPECT_EQ(target.CopyFrom(source), Status(kStatusNoMemory));
  EXPECT_EQ(target.Count(), 1);
  EXPECT_EQ(Names(*target.Bucket(10)), (std::vector<int>{100}));
  EXPECT_EQ(Stat::live, 4);
}

TEST_F(HashMap, ClearAndDestructionDeleteOwnedNodes) {
  {
    StatMap map;
    Link(map, 0, 1);
    Link(map, 63, 2);
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(Stat::live, 0);
    Link(map, 5, 3);
  }
  EXPECT_EQ(Stat::live, 0);
}

TEST_F(HashMap, ABorrowingMapOnlyUnlinksItsNodes) {
  Stat a(1), b(2), c(3);
  {
    StaticMap registry;
    EXPECT_EQ(registry.BucketCount(), 256);
    registry.Bucket(0)->PushBack(&a);
    registry.Bucket(0)->PushBack(&b);
    registry.Bucket(255)->PushBack(&c);
    EXPECT_EQ(registry.Count(), 3);
    registry.Clear();
    EXPECT_EQ(registry.Count(), 0);
    for (const Stat* s : {&a, &b, &c}) EXPECT_EQ(s->owner(), nullptr);
    registry.Bucket(1)->PushBack(&a);
  }
  // Destruction unlinked the node it still held and deleted nothing.
  EXPECT_EQ(a.owner(), nullptr);
  EXPECT_EQ(a.name, 1);
  EXPECT_EQ(Stat::live, 3);
}

// A map moves as an array moves its elements, its nodes with it, without asking the heap:
// growing an array of two maps asks only for the new block and the third map's buckets.
TEST_F(HashMap, AnArrayOfMapsGrowsWithoutCopyingTheirNodes) {
  {
    ZtArray<StatMap> maps(ZtArrayWithGrowth{2 * int32_t{sizeof(StatMap)}});
    ASSERT_EQ(maps.Resize(2, maps.Position(0)), Status(kStatusOk));
    Link(maps[0], 3, 30);
    Link(maps[1], 5, 50);
    Link(maps[1], 5, 51);
    const uint32_t before = heap_.requests();
    ASSERT_EQ(maps.Resize(3, maps.Position(2)), Status(kStatusOk));
    EXPECT_EQ(heap_.requests() - before, 2u);
    EXPECT_EQ(Names(*maps[0].Bucket(3)), (std::vector<int>{30}));
    EXPECT_EQ(Names(*maps[1].Bucket(5)), (std::vector<int>{50, 51}));
    EXPECT_EQ(maps[2].Count(), 0);
    EXPECT_EQ(Stat::live, 3);
  }
}

// A node whose copy asks the heap: its name.
struct Named : list_node<Named>, HeapAllocated {
  Named() noexcept = default;
  Named(const Named& other) noexcept : list_node<Named>(other), HeapAllocated(), name(other.name) {}
  ~Named() override = default;
  ZTUString name;
};
using NamedMap = ZtHashMap<Named, int, 64, 0, linked_list<Named>, ZtNodeOwnership::kOwnsNodes>;

// A copy whose node met a refused request (its name not copied) is not kept: the copy
// returns kStatusNoMemory with the target as it was, and every node copied is whole.
TEST_F(HashMap, CopyFromKeepsOnlyWholeNodes) {
  NamedMap source;
  for (int i = 0; i < 3; ++i) {
    Named* node = new (std::nothrow) Named;
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->name.Assign(u"name"), Status(kStatusOk));
    source.Bucket(i)->PushBack(node);
  }
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    NamedMap target;
    const uint32_t refusals = heap_.refusals();
    heap_.FailRequest(k);
    const Status status = target.CopyFrom(source);
    heap_.FailRequest(0);
    for (const Named& node : target) EXPECT_EQ(std::u16string(node.name.c_str()), u"name");
    if (heap_.refusals() == refusals) {
      EXPECT_EQ(status, Status(kStatusOk));
      EXPECT_EQ(target.Count(), 3);
      break;
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
    EXPECT_EQ(target.Count(), 0);
  }
}

// A copy into a map that found no memory for its buckets builds them, or says it cannot.
TEST_F(HashMap, CopyIntoAMapWithoutBucketsBuildsThemOrReportsIt) {
  StatMap source;
  for (int i = 0; i < 6; ++i) Link(source, i * 10, i);
  heap_.FailAll();
  StatMap target;
  ASSERT_EQ(target.BucketCount(), 0);
  EXPECT_EQ(target.CopyFrom(source), Status(kStatusNoMemory));
  EXPECT_EQ(target.Count(), 0);
  heap_.FailRequest(0);
  ASSERT_EQ(target.CopyFrom(source), Status(kStatusOk));
  ASSERT_EQ(target.BucketCount(), 64);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Names(*target.Bucket(i * 10)), (std::vector<int>{i}));
  EXPECT_EQ(Stat::live, 12);
}

TEST_F(HashMap, AMapBuiltWithoutMemoryHasNoBuckets) {
  heap_.FailAll();
  StatMap map;
  EXPECT_EQ(map.BucketCount(), 0);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Bucket(0), nullptr);
  heap_.FailRequest(0);
}

}  // namespace
}  // namespace zt
