// Shared objects and TPtr: counts, self-assignment, deletion through the hook, threads.
#include "zt/core/refcount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/heap_probe.h"

namespace zt {
namespace {

std::atomic<int> g_live{0};

struct Counted : Referenceable {
  Counted() { ++g_live; }
  Counted(const Counted& other) : Referenceable(other), value(other.value) { ++g_live; }
  Counted& operator=(const Counted&) = default;
  ~Counted() override { --g_live; }
  int value = 0;
};

// The counted part does not come first and the object is larger than its base.
struct Padding {
  uint64_t words[3] = {};
};
struct Offset : Padding, Referenceable {
  ~Offset() override { --g_live; }
  Offset() { ++g_live; }
};

class RefCountTest : public ::testing::Test {
 protected:
  void SetUp() override { g_live = 0; }
  void TearDown() override { EXPECT_EQ(g_live, 0); }
};

TEST_F(RefCountTest, CountsFollowOwnersAndTheLastReleaseDeletes) {
  test::HeapProbe heap;
  Counted* object = new (std::nothrow) Counted;
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(internal::RefCount(*object), 0);

  TPtr<Counted> a;
  EXPECT_FALSE(a);
  a = object;
  EXPECT_EQ(internal::RefCount(*object), 1);
  {
    TPtr<Counted> b(a);
    TPtr<Counted> c;
    c = b;
    EXPECT_EQ(internal::RefCount(*object), 3);
    TPtr<Counted> moved(std::move(c));
    EXPECT_FALSE(c);
    EXPECT_EQ(moved.get(), object);
    EXPECT_EQ(internal::RefCount(*object), 3);
  }
  EXPECT_EQ(internal::RefCount(*object), 1);

  // Assigning an empty pointer to the last owner releases and frees the object.
  TPtr<Counted> empty;
  a = empty;
  EXPECT_FALSE(a);
  EXPECT_FALSE(empty);
  EXPECT_EQ(g_live, 0);
  EXPECT_EQ(heap.live_blocks(), 0u);
  ASSERT_EQ(heap.released().size(), 1u);
  EXPECT_EQ(heap.released()[0].size(), sizeof(Counted));
}

TEST_F(RefCountTest, ResetAndReassignmentReleaseTheOldObject) {
  TPtr<Counted> p;
  p = new (std::nothrow) Counted;
  p = new (std::nothrow) Counted;  // the first goes
  EXPECT_EQ(g_live, 1);
  EXPECT_EQ(internal::RefCount(*p), 1);
  p.Reset();
  EXPECT_EQ(g_live, 0);
  p.Reset();  // empty: nothing to do
  EXPECT_FALSE(p);
}

TEST_F(RefCountTest, SelfAssignmentKeepsTheObjectAndItsCount) {
  TPtr<Counted> a;
  a = new (std::nothrow) Counted;
  TPtr<Counted> b(a);
  Counted* object = a.get();

  TPtr<Counted>& alias = a;
  a = alias;
  EXPECT_EQ(a.get(), object);
  EXPECT_EQ(internal::RefCount(*object), 2);
  a = b;  // another pointer to the same object
  EXPECT_EQ(internal::RefCount(*object), 2);
  a = std::move(alias);
  EXPECT_EQ(a.get(), object);
  EXPECT_EQ(internal::RefCount(*object), 2);
  a = object;  // the object it already holds
  EXPECT_EQ(internal::RefCount(*object), 2);

  // The only owner assigned to itself.
  b.Reset();
  a = alias;
  EXPECT_EQ(internal::RefCount(*object), 1);
  EXPECT_EQ(g_live, 1);
}

TEST_F(RefCountTest, RecordCopiesDoNotTakeTheSourceCount) {
  TPtr<Counted> a;
  a = new (std::nothrow) Counted;
  a->value = 7;
  TPtr<Counted> b(a);
  ASSERT_EQ(internal::RefCount(*a), 2);

  Counted copy(*a);
  EXPECT_EQ(internal::RefCount(copy), 0);
  EXPECT_EQ(copy.value, 7);

  TPtr<Counted> target;
  target = new (std::nothrow) Counted;
  *target = *a;
  EXPECT_EQ(target->value, 7);
  EXPECT_EQ(internal::RefCount(*target), 1);
  EXPECT_EQ(internal::RefCount(*a), 2);
}

TEST_F(RefCountTest, HeapHeldPointerReleasesOneReference) {
  test::HeapProbe heap;
  TPtr<Counted> keeper;
  keeper = new (std::nothrow) Counted;
  auto* holder = New<TPtr<Counted>>(keeper);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(internal::RefCount(*keeper), 2);

  Delete(holder);
  EXPECT_EQ(internal::RefCount(*keeper), 1);
  EXPECT_EQ(g_live, 1);
  ASSERT_EQ(heap.released().size(), 1u);
  EXPECT_EQ(heap.released()[0].size(), sizeof(TPtr<Counted>));

  // The last owner held on the heap takes the object with it.
  holder = New<TPtr<Counted>>(std::move(keeper));
  Delete(holder);
  Delete<TPtr<Counted>>(nullptr);
  EXPECT_EQ(g_live, 0);
  EXPECT_EQ(heap.live_blocks(), 0u);
}

TEST_F(RefCountTest, CountedPartNeedNotComeFirst) {
  test::HeapProbe heap;
  CTPtr<Offset> a;
  a = new (std::nothrow) Offset;
  CTPtr<Offset> b = a;
  EXPECT_EQ(internal::RefCount(*static_cast<Referenceable*>(a.get())), 2);
  a.Reset();
  b = a;
  EXPECT_EQ(g_live, 0);
  ASSERT_EQ(heap.released().size(), 1u);
  EXPECT_EQ(heap.released()[0].size(), sizeof(Offset));
  EXPECT_EQ(sizeof(TPtr<Offset>), sizeof(void*));
}

// One thread keeps replacing the object of a shared pointer, dropping the last reference to
// the previous one each time; others copy from it and assign from it meanwhile. Every copy
// must hold a live object with a counted reference, and every object must go exactly once.
TEST_F(RefCountTest, CopyingWhileAnotherThreadReassigns) {
  constexpr int kRounds = 20000;
  TPtr<Counted> shared;
  shared = new (std::nothrow) Counted;
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};

  std::thread writer([&] {
    for (int i = 1; i <= kRounds; ++i) {
      Counted* fresh = new (std::nothrow) Counted;
      fresh->value = i;
      if (i % 3 == 0) {
        TPtr<Counted> local;
        local = fresh;
        shared = local;
      } else if (i % 7 == 0) {
        shared.Reset();
        delete fresh;
      } else {
        shared = fresh;
      }
    }
    done = true;
  });
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      TPtr<Counted> kept;
      while (!done) {
        TPtr<Counted> copy(shared);
        if (copy && (internal::RefCount(*copy) < 1 || copy->value < 0)) ++bad;
        kept = shared;
        if (kept && internal::RefCount(*kept) < 1) ++bad;
      }
    });
  }
  writer.join();
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad, 0);
  shared.Reset();
  EXPECT_EQ(g_live, 0);
}

}  // namespace
}  // namespace zt
