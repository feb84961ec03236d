// Walking every container kind with range-for and the standard algorithms: pointer lists,
// untyped lists, string lists, arrays, intrusive lists and hash maps, empty or not, const or
// not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/heap_probe.h"
#include "zt/core/array.h"
#include "zt/core/hash_map.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"

namespace zt {
namespace {

struct Item {
  int value = 0;
};

struct Node : list_node<Node>, HeapAllocated {
  explicit Node(int v) : value(v) {}
  int value;
};
using NodeList = linked_list<Node>;
using NodeMap = ZtHashMap<Node, int, 5, 0, NodeList, ZtNodeOwnership::kOwnsNodes>;

// One container kind: how to fill it with values, read a value from what the walk yields
// and change it through a non-const walk.
struct PtrListKind {
  using Container = ZtListZtNew<Item>;
  using Ref = Item*;
  using ConstRef = const Item*;
  static void Fill(Container& c, const std::vector<int>& values) {
    for (int v : values) {
      Item* const item = New<Item>();
      ASSERT_NE(item, nullptr);
      item->value = v;
      ASSERT_EQ(c.Append(item), Status(kStatusOk));
    }
  }
  static int Value(const Item* item) { return item->value; }
  static void Set(Item* item, int v) { item->value = v; }
};

// The untyped list borrows: its slots point into a vector the kind keeps.
struct UntypedListKind {
  using Container = ZtList;
  using Ref = void*;
  using ConstRef = const void*;
  static inline std::vector<int> storage;
  static void Fill(Container& c, const std::vector<int>& values) {
    storage = values;
    for (int& v : storage) ASSERT_EQ(c.Append(&v), Status(kStatusOk));
  }
  static int Value(const void* p) { return *static_cast<const int*>(p); }
  static void Set(void* p, int v) { *static_cast<int*>(p) = v; }
};

// A string's value is its length: "1" is 1, "22" is 2.
struct StringListKind {
  using Container = ZtStringList;
  using Ref = ZTUString*;
  using ConstRef = const ZTUString*;
  static void Fill(Container& c, const std::vector<int>& values) {
    for (int v : values) {
      ZTUString text;
      ASSERT_EQ(text.Assign(std::u16string(static_cast<size_t>(v), u'x').c_str()),
                Status(kStatusOk));
      ASSERT_EQ(c.AppendCopy(&text), Status(kStatusOk));
    }
  }
  static int Value(const ZTUString* s) { return static_cast<int>(s->size()); }
  static void Set(ZTUString* s, int v) {
    ASSERT_EQ(s->Assign(std::u16string(static_cast<size_t>(v), u'y').c_str()), Status(kStatusOk));
  }
};

struct ArrayKind {
  using Container = ZtArray<int>;
  using Ref = int&;
  using ConstRef = const int&;
  static void Fill(Container& c, const std::vector<int>& values) {
    for (int v : values) ASSERT_EQ(c.Append(v), Status(kStatusOk));
  }
  static int Value(const int& v) { return v; }
  static void Set(int& e, int v) { e = v; }
};

struct LinkedListKind {
  using Container = NodeList;
  using Ref = Node&;
  using ConstRef = const Node&;
  static void Fill(Container& c, const std::vector<int>& values) {
    for (int v : values) {
      Node* const node = new (std::nothrow) Node(v);
      ASSERT_NE(node, nullptr);
      c.PushBack(node);
    }
  }
  static int Value(const Node& n) { return n.value; }
  static void Set(Node& n, int v) { n.value = v; }
};

// The values go to buckets 1 and 3 in turn, leaving the first, middle and last buckets
// empty, so that a walk has empty buckets to step over at either end and between nodes.
struct HashMapKind {
  using Container = NodeMap;
  using Ref = Node&;
  using ConstRef = const Node&;
  static void Fill(Container& c, const std::vector<int>& values) {
    std::vector<Node*> nodes;
    for (int v : values) {
      Node* const node = new (std::nothrow) Node(v);
      ASSERT_NE(node, nullptr);
      nodes.push_back(node);
    }
    // Bucket 1 takes the first half in order, bucket 3 the rest, so the walk keeps order.
    const size_t half = (nodes.size() + 1) / 2;
    for (size_t i = 0; i < nodes.size(); ++i) c.Bucket(i < half ? 1 : 3)->PushBack(nodes[i]);
  }
  static int Value(const Node& n) { return n.value; }
  static void Set(Node& n, int v) { n.value = v; }
};

template <class Kind>
class ContainerWalks : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};
using Kinds = ::testing::Types<PtrListKind, UntypedListKind, StringListKind, ArrayKind,
                               LinkedListKind, HashMapKind>;
TYPED_TEST_SUITE(ContainerWalks, Kinds);

// What a walk yields, through a container and through a const one.
template <class Kind>
constexpr bool kYieldsElementAccess =
    std::is_same_v<std::ranges::range_reference_t<typename Kind::Container>, typename Kind::Ref>&&
        std::is_same_v<std::ranges::range_reference_t<const typename Kind::Container>,
                       typename Kind::ConstRef>;
static_assert(kYieldsElementAccess<PtrListKind> && kYieldsElementAccess<UntypedListKind> &&
              kYieldsElementAccess<StringListKind> && kYieldsElementAccess<ArrayKind> &&
              kYieldsElementAccess<LinkedListKind> && kYieldsElementAccess<HashMapKind>);

// The iterators are what their storage allows: contiguous arrays, random-access pointer
// slots, bidirectional links, forward across buckets.
template <class C>
constexpr bool kRandomAccess =
    std::ranges::random_access_range<C>&& std::ranges::random_access_range<const C>&&
        std::ranges::sized_range<C>&& std::random_access_iterator<typename C::iterator>&&
            std::random_access_iterator<typename C::const_iterator>;
static_assert(kRandomAccess<ZtList> && kRandomAccess<ZtListZtNew<Item>> &&
              kRandomAccess<ZtStringList>);
static_assert(std::ranges::contiguous_range<ZtArray<int>> &&
              std::ranges::contiguous_range<const ZtArray<int>>);
static_assert(std::bidirectional_iterator<NodeList::iterator> &&
              std::bidirectional_iterator<NodeList::const_iterator> &&
              std::is_base_of_v<std::bidirectional_iterator_tag,
                                std::iterator_traits<NodeList::iterator>::iterator_category>);
static_assert(std::forward_iterator<NodeMap::iterator> &&
              std::forward_iterator<NodeMap::const_iterator> &&
              std::is_base_of_v<std::forward_iterator_tag,
                                std::iterator_traits<NodeMap::const_iterator>::iterator_category>);
// A pointer list's walk yields pointers by value, not references into its slots: the legacy
// algorithms see an input iterator, the ranges ones a random-access one.
static_assert(std::is_same_v<std::iterator_traits<ZtListZtNew<Item>::iterator>::iterator_category,
                             std::input_iterator_tag>);
// Every container's iterator converts to its const_iterator, and compares with it; not back.
template <class C>
constexpr bool kConstConversion =
    std::is_convertible_v<typename C::iterator, typename C::const_iterator> &&
    !std::is_convertible_v<typename C::const_iterator, typename C::iterator> &&
    std::equality_comparable_with<typename C::iterator, typename C::const_iterator>;
static_assert(kConstConversion<ZtListZtNew<Item>> && kConstConversion<ZtList> &&
              kConstConversion<ZtStringList> && kConstConversion<NodeList> &&
              kConstConversion<NodeMap>);

TYPED_TEST(ContainerWalks, RangeForWalksTheElementsInOrderConstOrNot) {
  for (const std::vector<int>& values : {std::vector<int>{}, {1}, {3, 1, 4, 1, 5}}) {
    SCOPED_TRACE(testing::Message() << values.size() << " elements");
    typename TypeParam::Container container;
    TypeParam::Fill(container, values);
    const typename TypeParam::Container& view = container;
    EXPECT_EQ(container.begin() == container.end(), values.empty());
    EXPECT_EQ(std::ranges::distance(view), static_cast<std::ptrdiff_t>(values.size()));

    std::vector<int> seen;
    for (typename TypeParam::ConstRef element : view) seen.push_back(TypeParam::Value(element));
    EXPECT_EQ(seen, values);

    for (typename TypeParam::Ref element : container) {
      TypeParam::Set(element, TypeParam::Value(element) + 1);
    }
    seen.clear();
    for (auto&& element : view) seen.push_back(TypeParam::Value(element));
    std::vector<int> bumped = values;
    for (int& v : bumped) ++v;
    EXPECT_EQ(seen, bumped);
  }
}

TYPED_TEST(ContainerWalks, StandardAlgorithmsFindAndCount) {
  typename TypeParam::Container empty;
  const auto& none = empty;
  const auto is_two = [](typename TypeParam::ConstRef e) { return TypeParam::Value(e) == 2; };
  EXPECT_TRUE(std::find_if(none.begin(), none.end(), is_two) == none.end());
  EXPECT_EQ(std::count_if(none.begin(), none.end(), is_two), 0);
  EXPECT_TRUE(std::all_of(none.begin(), none.end(), is_two));

  typename TypeParam::Container container;
  TypeParam::Fill(container, {2, 7, 2, 8});
  const auto& all = container;
  const auto first = std::find_if(all.begin(), all.end(), is_two);
  ASSERT_TRUE(first != all.end());
  const auto second = std::find_if(std::next(first), all.end(), is_two);
  ASSERT_TRUE(second != all.end());
  EXPECT_EQ(std::distance(all.begin(), second), 2);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), is_two), 2);
  EXPECT_FALSE(std::all_of(all.begin(), all.end(), is_two));
  EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                          [](typename TypeParam::ConstRef e) { return TypeParam::Value(e) == 8; }));
  EXPECT_EQ(std::ranges::count_if(container, is_two), 2);
  EXPECT_TRUE(std::ranges::find_if(container, is_two) == container.begin());
}

// Random access over a pointer list: indexing, stepping back and the order of positions, and
// a null slot yielded as the null it holds.
TEST(PtrListIteration, StepsAnyDistanceAndYieldsNullSlotsAsNull) {
  test::HeapProbe heap;
  ZtListZtNew<Item> list;
  PtrListKind::Fill(list, {10, 20, 30});
  ASSERT_EQ(list.Append(nullptr), Status(kStatusOk));
  const auto begin = list.begin();
  const auto end = list.end();
  EXPECT_EQ(end - begin, 4);
  EXPECT_EQ(begin[2], list.GetAt(2));
  EXPECT_EQ(*(end - 1), nullptr);
  EXPECT_EQ((*(2 + begin))->value, 30);
  EXPECT_TRUE(begin < end && end - 4 == begin);
  std::vector<int> backwards;
  for (auto it = end - 1; it != begin; --it) {
    if (*it != nullptr) backwards.push_back((*it)->value);
  }
  EXPECT_EQ(backwards, (std::vector<int>{30, 20}));
  EXPECT_EQ(std::ranges::count(list, static_cast<Item*>(nullptr)), 1);
  ZtListZtNew<Item>::const_iterator converted = begin;
  EXPECT_TRUE(converted == begin);
}

// An intrusive list walks backwards from its end.
TEST(LinkedListIteration, WalksBackwardsFromTheEnd) {
  test::HeapProbe heap;
  NodeList list;
  LinkedListKind::Fill(list, {1, 2, 3});
  std::vector<int> backwards;
  const std::reverse_iterator<NodeList::const_iterator> rend(std::as_const(list).begin());
  for (auto it = std::reverse_iterator(std::as_const(list).end()); it != rend; ++it) {
    backwards.push_back(it->value);
  }
  EXPECT_EQ(backwards, (std::vector<int>{3, 2, 1}));
}

}  // namespace
}  // namespace zt
