#include "zt/core/linked_list.h"

#include <gtest/gtest.h>

#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "support/heap_probe.h"
#include "zt/core/array.h"
#include "zt/core/heap.h"

namespace zt {
namespace {

// A heap node that reports its deletion.
struct Item : list_node<Item>, HeapAllocated {
  Item(int v, std::vector<int>* deleted) : value(v), deleted(deleted) {}
  ~Item() override {
    if (deleted != nullptr) deleted->push_back(value);
  }
  int value;
  std::vector<int>* deleted;
};

Item* NewItem(int v, std::vector<int>* deleted = nullptr) {
  return new (std::nothrow) Item(v, deleted);
}

template <class List>
std::vector<int> Values(const List& list) {
  std::vector<int> out;
  for (const Item& item : list) out.push_back(item.value);
  return out;
}

// A list that records its hooks and what each hook saw of the node. A node being destroyed
// reaches NodeRemoved as a bare node, so nodes are named by address.
class RecordingList : public linked_list<Item> {
 public:
  ~RecordingList() { Clear(); }
  std::vector<std::string> log;

 protected:
  void NodeInserted(list_node_base* node) noexcept override {
    const bool linked = node->owner() == this && node->prev()->next() == node &&
                        node->next()->prev() == node && node->next() == head();
    names_[node] = static_cast<Item*>(node)->value;
    Log('+', names_[node], linked);
  }
  void NodeRemoved(list_node_base* node) noexcept override {
    const bool free =
        node->owner() == nullptr && node->prev() == nullptr && node->next() == nullptr;
    Log('-', names_[node], free);
  }

 private:
  // One entry: the hook's sign, the node's name, and "!" when the node was not as it should be.
  // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "+" + std::string.
  void Log(char sign, int name, bool as_expected) {
    std::string entry(1, sign);
    entry += std::to_string(name);
    if (!as_expected) entry += '!';
    log.push_back(std::move(entry));
  }

  std::map<const list_node_base*, int> names_;
};

TEST(LinkedList, NewListIsEmpty) {
  linked_list<Item> list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(list.begin() == list.end());
  Item item(1, nullptr);
  EXPECT_EQ(item.prev(), nullptr);
  EXPECT_EQ(item.next(), nullptr);
  EXPECT_EQ(item.owner(), nullptr);
}

TEST(LinkedList, HooksRunAfterLinkingAndAfterUnlinking) {
  std::vector<int> deleted;
  RecordingList list;
  for (int v : {1, 2, 3}) list.PushBack(NewItem(v, &deleted));
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));

  auto it = list.begin();
  ++it;
  Item* second = &*it;
  it = list.Erase(it);
  Item* third = &*it;
  EXPECT_EQ(third->value, 3);
  EXPECT_EQ(list.Erase(it), list.end());  // erasing the last gives the end position
  EXPECT_EQ(Values(list), (std::vector<int>{1}));
  EXPECT_EQ(list.log, (std::vector<std::string>{"+1", "+2", "+3", "-2", "-3"}));
  EXPECT_TRUE(deleted.empty());  // Erase only unlinks
  delete second;
  delete third;
}

TEST(LinkedList, DestroyingANodeTakesItOut) {
  RecordingList list;
  Item* a = NewItem(1);
  Item* b = NewItem(2);
  Item* c = NewItem(3);
  list.PushBack(a);
  list.PushBack(b);
  list.PushBack(c);
  delete b;
  EXPECT_EQ(a->next(), c);
  EXPECT_EQ(c->prev(), a);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(list.log.back(), "-2");

  Item loose(4, nullptr);
  loose.Unlink();  // not linked: nothing happens
  EXPECT_EQ(list.log.size(), 4u);
}

TEST(LinkedList, ClearDeletesFirstToLast) {
  std::vector<int> deleted;
  RecordingList list;
  for (int v : {1, 2, 3}) list.PushBack(NewItem(v, &deleted));
  list.log.clear();
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.log, (std::vector<std::string>{"-1", "-2", "-3"}));
}

TEST(LinkedList, DestructorDeletesWhatIsStillLinked) {
  test::HeapProbe heap;
  std::vector<int> deleted;
  {
    linked_list<Item> list;
    for (int v : {1, 2}) list.PushBack(NewItem(v, &deleted));
  }
  EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
  EXPECT_EQ(heap.live_blocks(), 0u);
}

TEST(LinkedList, UnlinkAllFreesEveryNodeAndDeletesNone) {
  std::vector<int> deleted;
  Item a(1, &deleted), b(2, &deleted);
  {
    RecordingList list;
    list.PushBack(&a);
    list.PushBack(&b);
    list.UnlinkAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.log, (std::vector<std::string>{"+1", "+2", "-1", "-2"}));
  }
  for (const Item* item : {&a, &b}) {
    EXPECT_EQ(item->prev(), nullptr);
    EXPECT_EQ(item->next(), nullptr);
    EXPECT_EQ(item->owner(), nullptr);
  }
  EXPECT_TRUE(deleted.empty());
}

// Removing one node makes the hook unlink another: the walk neither skips nor revisits one.
class GreedyList : public linked_list<Item> {
 public:
  std::vector<int> removed;

 protected:
  void NodeRemoved(list_node_base* node) noexcept override {
    removed.push_back(static_cast<Item*>(node)->value);
    if (!IsEmpty() && head()->prev() != head()->next()) head()->prev()->Unlink();
  }
};

TEST(LinkedList, HooksThatUnlinkMoreNodesDoNotUpsetTheWalk) {
  Item a(1, nullptr), b(2, nullptr), c(3, nullptr), d(4, nullptr);
  GreedyList list;
  for (Item* item : {&a, &b, &c, &d}) list.PushBack(item);
  list.UnlinkAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.removed, (std::vector<int>{1, 4, 3, 2}));
}

TEST(LinkedList, SpliceAllAppendsInOrderAndChangesOwners) {
  std::vector<int> deleted;
  RecordingList source, target;
  source.PushBack(NewItem(3, &deleted));
  source.PushBack(NewItem(4, &deleted));
  target.PushBack(NewItem(1, &deleted));
  target.PushBack(NewItem(2, &deleted));
  source.log.clear();
  target.log.clear();

  target.SpliceAll(source);
  EXPECT_TRUE(source.IsEmpty());
  EXPECT_EQ(Values(target), (std::vector<int>{1, 2, 3, 4}));
  for (const Item& item : target) EXPECT_EQ(item.owner(), &target);
  EXPECT_EQ(source.log, (std::vector<std::string>{"-3", "-4"}));
  EXPECT_EQ(target.log, (std::vector<std::string>{"+3", "+4"}));

  target.SpliceAll(target);  // onto itself: nothing
  EXPECT_EQ(Values(target), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(deleted.empty());
}

TEST(LinkedList, PushingANodeOfAnotherListMovesIt) {
  Item a(1, nullptr);
  RecordingList first, second;
  first.PushBack(&a);
  second.PushBack(&a);
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(a.owner(), &second);
  EXPECT_EQ(first.log, (std::vector<std::string>{"+1", "-1"}));
  second.UnlinkAll();
}

TEST(LinkedList, MoveConstructionTakesOverEveryNode) {
  std::vector<int> deleted;
  linked_list<Item> source;
  source.PushBack(NewItem(1, &deleted));
  source.PushBack(NewItem(2, &deleted));
  linked_list<Item> moved(std::move(source));
  EXPECT_TRUE(source.IsEmpty());
  EXPECT_EQ(Values(moved), (std::vector<int>{1, 2}));
  for (const Item& item : moved) EXPECT_EQ(item.owner(), &moved);
  EXPECT_TRUE(deleted.empty());
}

// A list member is reset by assigning a new list: its nodes are deleted, the source's taken.
TEST(LinkedList, MoveAssignmentDeletesTheNodesItHeld) {
  std::vector<int> deleted;
  linked_list<Item> target;
  target.PushBack(NewItem(1, &deleted));
  linked_list<Item> source;
  source.PushBack(NewItem(2, &deleted));
  source.PushBack(NewItem(3, &deleted));
  target = std::move(source);
  EXPECT_EQ(deleted, (std::vector<int>{1}));
  EXPECT_TRUE(source.IsEmpty());
  EXPECT_EQ(Values(target), (std::vector<int>{2, 3}));
  for (const Item& item : target) EXPECT_EQ(item.owner(), &target);
  linked_list<Item>& same = target;
  target = std::move(same);
  EXPECT_EQ(Values(target), (std::vector<int>{2, 3}));
  target = linked_list<Item>();
  EXPECT_TRUE(target.IsEmpty());
  EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
}

// Erasing the end position is a caller's mistake that would unlink the head: a build with
// assertions stops at the call.
TEST(LinkedListDeathTest, ErasingTheEndStopsABuildWithAssertions) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  linked_list<Item> list;
  list.PushBack(NewItem(1));
  EXPECT_DEATH(list.Erase(list.end()), "");
#endif
}

TEST(LinkedList, CopiedNodesStartUnlinkedAndAssignmentKeepsLinks) {
  Item a(1, nullptr);
  linked_list<Item> list;
  list.PushBack(&a);
  Item copy(a);
  EXPECT_EQ(copy.owner(), nullptr);
  EXPECT_EQ(copy.prev(), nullptr);
  Item other(2, nullptr);
  a = other;
  EXPECT_EQ(a.owner(), &list);
  EXPECT_EQ(a.value, 2);
  list.UnlinkAll();
}

// Lists held as array elements are moved, never copied, when the array relocates them.
TEST(LinkedListArray, ReallocationKeepsEveryNodeLinkedInOrder) {
  test::HeapProbe heap;
  std::vector<int> deleted;
  {
    ZtArray<linked_list<Item>> lists;
    ASSERT_EQ(lists.Resize(3, lists.Position(0)), Status(kStatusOk));
    ASSERT_EQ(lists.capacityBytes(), 128);  // room for three lists of 40 bytes
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) lists[i].PushBack(NewItem(10 * i + j, &deleted));
    }
    // A fourth list reallocates; a fifth at the front moves every list up in place.
    ASSERT_EQ(lists.Resize(4, lists.Position(3)), Status(kStatusOk));
    ASSERT_EQ(lists.capacityBytes(), 256);
    ASSERT_EQ(lists.Resize(5, lists.Position(0)), Status(kStatusOk));

    EXPECT_TRUE(lists[0].IsEmpty());
    EXPECT_TRUE(lists[4].IsEmpty());
    for (int i = 0; i < 3; ++i) {
      const linked_list<Item>& list = lists[i + 1];
      EXPECT_EQ(Values(list), (std::vector<int>{10 * i, 10 * i + 1, 10 * i + 2}));
      for (const Item& item : list) EXPECT_EQ(item.owner(), &list);
      // Walking backwards reaches the same nodes.
      const list_node_base* last = list.begin().node()->prev()->prev();
      EXPECT_EQ(static_cast<const Item*>(last)->value, 10 * i + 2);
    }
    EXPECT_TRUE(deleted.empty());

    // Removing the front list moves the others down.
    ASSERT_EQ(lists.Resize(4, lists.Position(0)), Status(kStatusOk));
    EXPECT_EQ(Values(lists[0]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(lists[0].begin()->owner(), &lists[0]);
    EXPECT_TRUE(deleted.empty());

    // Removing a list that holds nodes deletes them.
    ASSERT_EQ(lists.Resize(3, lists.Position(1)), Status(kStatusOk));
    EXPECT_EQ(deleted, (std::vector<int>{10, 11, 12}));
    deleted.clear();
  }
  EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2, 20, 21, 22}));
  EXPECT_EQ(heap.live_blocks(), 0u);
}

TEST(LinkedListArray, CopyingAnArrayOfListsMovesTheNodes) {
  std::vector<int> deleted;
  ZtArray<linked_list<Item>> source;
  ASSERT_EQ(source.Resize(2, source.Position(0)), Status(kStatusOk));
  source[1].PushBack(NewItem(7, &deleted));
  ZtArray<linked_list<Item>> copy(source);
  EXPECT_TRUE(source[1].IsEmpty());
  EXPECT_EQ(Values(copy[1]), (std::vector<int>{7}));
  EXPECT_EQ(copy[1].begin()->owner(), &copy[1]);
  EXPECT_FALSE(internal::ArrayTraits(copy)->IsEqual(&copy[0], &source[0]));
  EXPECT_TRUE(internal::ArrayTraits(copy)->IsEqual(&copy[0], &copy[0]));
}

}  // namespace
}  // namespace zt
