#include "zt/core/ptr_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/heap_probe.h"
#include "zt/core/array.h"
#include "zt/core/heap.h"
#include "zt/core/wide_string.h"

namespace zt {
namespace {

// A class element that counts the live instances.
struct Counted {
  static inline int live = 0;
  Counted() { ++live; }
  Counted(const Counted& other) : value(other.value) { ++live; }
  Counted& operator=(const Counted& other) {
    value = other.value;
    return *this;
  }
  ~Counted() { --live; }
  int value = 0;
};

// A polymorphic element, released through its virtual destructor.
struct Shape : HeapAllocated {
  static inline std::vector<int> released;
  virtual ~Shape() = default;
  int id = 0;
};
struct Circle : Shape {
  ~Circle() override { released.push_back(id); }
};

// Elements whose default constructors ask the heap for a text and drop a refusal, as the
// records with a default text do: one made with New, one through its virtual destructor.
struct Labelled {
  Labelled() noexcept { label.Assign(u"any").Ignore(); }
  ZTUString label;
};
struct LabelledShape : HeapAllocated {
  LabelledShape() noexcept { label.Assign(u"any").Ignore(); }
  virtual ~LabelledShape() = default;
  ZTUString label;
};

// A plain element with a hole: a copy receives every byte.
struct Plain {
  uint8_t tag;
  uint32_t word;
};

Counted* NewCounted(int v) {
  Counted* c = New<Counted>();
  c->value = v;
  return c;
}

std::vector<int> Values(const ZtListZtNew<Counted>& list) {
  std::vector<int> out;
  for (uint32_t i = 0; i < list.count(); ++i) out.push_back(list.GetAt(i)->value);
  return out;
}

std::vector<std::u16string> Texts(const ZtListZtNew<ZTUString>& list) {
  std::vector<std::u16string> out;
  for (uint32_t i = 0; i < list.count(); ++i) {
    out.push_back(list.GetAt(i) == nullptr ? u"(null)" : list.GetAt(i)->c_str());
  }
  return out;
}

// A list whose growth the tests call directly; the list grows through it.
struct GrowableList : ZtListZtNew<Counted> {
  using ZtList::Grow;
};

class PtrList : public ::testing::Test {
 protected:
  void SetUp() override { Counted::live = 0; }
  void TearDown() override {
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(heap_.live_blocks(), 0u);
  }
  test::HeapProbe heap_;
};

TEST_F(PtrList, NewListIsEmptyWithoutArray) {
  ZtListZtNew<Counted> list;
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.capacity(), 0u);
  EXPECT_EQ(list.growStep(), 20u);
  EXPECT_EQ(list.tag(), 0u);
  EXPECT_FALSE(list.doesNotOwn());
  EXPECT_EQ(list.GetAt(0), nullptr);
  EXPECT_EQ(heap_.requests(), 0u);
}

TEST_F(PtrList, GrowsByTheStepFrom0To20To40Slots) {
  GrowableList list;
  ASSERT_EQ(list.Append(NewCounted(0)), Status(kStatusOk));
  EXPECT_EQ(list.capacity(), 20u);
  for (int i = 1; i < 20; ++i) ASSERT_EQ(list.Append(NewCounted(i)), Status(kStatusOk));
  EXPECT_EQ(list.capacity(), 20u);
  const size_t released = heap_.released().size();
  ASSERT_EQ(list.Append(NewCounted(20)), Status(kStatusOk));
  EXPECT_EQ(list.capacity(), 40u);
  EXPECT_EQ(list.count(), 21u);
  ASSERT_EQ(heap_.released().size(), released + 1);  // the 20-slot array
  EXPECT_EQ(heap_.released().back().size(), 8 + 20 * sizeof(void*));
  for (int i = 0; i < 21; ++i) EXPECT_EQ(list.GetAt(static_cast<uint32_t>(i))->value, i);
  EXPECT_EQ(list.GetAt(21), nullptr);

  list.SetGrowStep(3);
  ASSERT_EQ(list.Grow(0), Status(kStatusOk));  // same capacity, new array
  EXPECT_EQ(list.capacity(), 40u);
  EXPECT_EQ(list.GetAt(20)->value, 20);
}

TEST_F(PtrList, GrowthThatDoesNotFitIsRefusedUnchanged) {
  GrowableList list;
  ASSERT_EQ(list.Append(NewCounted(1)), Status(kStatusOk));
  const uint32_t requests = heap_.requests();
  // 8-byte slots: capacity + n of 0x1FFFFFFF needs 0xFFFFFFF8 bytes plus the block header.
  EXPECT_EQ(list.Grow(0x1FFFFFFFu - 20), Status(kStatusOverflow));
  EXPECT_EQ(list.Grow(0xFFFFFFF0u), Status(kStatusOverflow));  // the sum passes 32 bits
  EXPECT_EQ(heap_.requests(), requests);
  EXPECT_EQ(list.capacity(), 20u);
  EXPECT_EQ(list.GetAt(0)->value, 1);
}

TEST_F(PtrList, RemoveAtShiftsTheFollowingPointers) {
  ZtListZtNew<Counted> list;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(list.Append(NewCounted(i)), Status(kStatusOk));
  EXPECT_EQ(list.RemoveAt(3), Status(kStatusInvalidParameter));
  EXPECT_EQ(list.RemoveAt(0), Status(kStatusOk));
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(static_cast<const ZtList&>(list).GetAt(2), nullptr);
  EXPECT_EQ(Counted::live, 2);  // the removed element was released
  EXPECT_EQ(list.RemoveAt(1), Status(kStatusOk));
  EXPECT_EQ(Values(list), (std::vector<int>{1}));
  EXPECT_EQ(list.capacity(), 20u);
}

TEST_F(PtrList, CopyFromKeepsTheTargetsTagAndGrowStep) {
  ZtListZtNew<Counted> source;
  source.SetTag(0x1234);
  source.SetGrowStep(50);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(source.Append(NewCounted(i)), Status(kStatusOk));

  ZtListZtNew<Counted> target;
  target.SetTag(7);
  ASSERT_EQ(target.Append(NewCounted(99)), Status(kStatusOk));
  ASSERT_EQ(target.CopyFrom(source), Status(kStatusOk));
  EXPECT_EQ(Values(target), (std::vector<int>{0, 1, 2}));
  EXPECT_NE(target.GetAt(0), source.GetAt(0));
  EXPECT_EQ(target.tag(), 7u);
  EXPECT_EQ(target.growStep(), 20u);
  EXPECT_EQ(Counted::live, 6);

  ZtListZtNew<Counted> empty;
  ASSERT_EQ(target.CopyFrom(empty), Status(kStatusOk));
  EXPECT_EQ(target.count(), 0u);
  EXPECT_EQ(target.capacity(), 20u);
  EXPECT_EQ(target.tag(), 7u);

  // Onto itself: nothing changes.
  ASSERT_EQ(source.CopyFrom(source), Status(kStatusOk));
  EXPECT_EQ(Values(source), (std::vector<int>{0, 1, 2}));
}

// Records hold lists by value: a copy is a deep copy, an assignment CopyFrom whose status
// is dropped.
TEST_F(PtrList, ListsCopyAndAssignAsValues) {
  ZtListZtNew<Counted> source;
  source.SetTag(0x1234);
  source.SetGrowStep(50);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(source.Append(NewCounted(i)), Status(kStatusOk));

  ZtListZtNew<Counted> copy(source);
  EXPECT_EQ(Values(copy), (std::vector<int>{0, 1, 2}));
  EXPECT_NE(copy.GetAt(0), source.GetAt(0));
  EXPECT_EQ(copy.tag(), 0u);
  EXPECT_EQ(copy.growStep(), 20u);
  EXPECT_FALSE(copy.doesNotOwn());

  ZtListZtNew<Counted> target;
  target.SetTag(7);
  ASSERT_EQ(target.Append(NewCounted(99)), Status(kStatusOk));
  target = source;
  EXPECT_EQ(Values(target), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(target.tag(), 7u);
  EXPECT_EQ(Counted::live, 9);
  ZtListZtNew<Counted>& same = target;
  target = same;
  EXPECT_EQ(Values(target), (std::vector<int>{0, 1, 2}));

  // Out of memory part-way: the target is as it was.
  ZtListZtNew<Counted> other;
  for (int i = 5; i < 7; ++i) ASSERT_EQ(other.Append(NewCounted(i)), Status(kStatusOk));
  heap_.FailRequest(2);  // the array, the first copy, then the second copy
  target = other;
  EXPECT_EQ(Values(target), (std::vector<int>{0, 1, 2}));
  heap_.FailRequest(0);

  // Reset by assigning a new list.
  target = ZtListZtNew<Counted>();
  EXPECT_EQ(target.count(), 0u);
  EXPECT_EQ(target.tag(), 7u);

  // Polymorphic elements are copied through their own class.
  ZtListZtNew<Shape> shapes;
  Shape* s = new (std::nothrow) Shape;
  s->id = 4;
  ASSERT_EQ(shapes.Append(s), Status(kStatusOk));
  const ZtListZtNew<Shape> shapes_copy(shapes);
  EXPECT_EQ(shapes_copy.GetAt(0)->id, 4);
}

// Bytes the heap hands out while building a list of n elements. Growing the pointer array by
// a fixed number of slots makes them quadratic in n (every growth copies the whole array);
// reserving the count once or growing geometrically keeps them in proportion to n.
TEST_F(PtrList, CopiesAndAppendsTakeMemoryInProportionToTheCount) {
  struct Case {
    const char* what;
    std::function<void(ZtListZtNew<Counted>& source, ZtListZtNew<ZTUString>& texts)> build;
  };
  const Case cases[] = {
      {"CopyFrom",
       [](ZtListZtNew<Counted>& source, ZtListZtNew<ZTUString>&) {
         ZtListZtNew<Counted> target;
         ASSERT_EQ(target.CopyFrom(source), Status(kStatusOk));
         EXPECT_EQ(target.count(), source.count());
       }},
      {"assignment",
       [](ZtListZtNew<Counted>& source, ZtListZtNew<ZTUString>&) {
         ZtListZtNew<Counted> target;
         target = source;
         EXPECT_EQ(target.count(), source.count());
       }},
      {"copy construction",
       [](ZtListZtNew<Counted>& source, ZtListZtNew<ZTUString>&) {
         const ZtListZtNew<Counted> copy(source);
         EXPECT_EQ(copy.count(), source.count());
       }},
      {"string-list assignment",
       [](ZtListZtNew<Counted>&, ZtListZtNew<ZTUString>& texts) {
         ZtStringList target;
         target = texts;
         EXPECT_EQ(target.count(), texts.count());
       }},
      {"one append at a time",
       [](ZtListZtNew<Counted>& source, ZtListZtNew<ZTUString>&) {
         ZtListZtNew<Counted> target;
         for (uint32_t i = 0; i < source.count(); ++i) {
           ASSERT_EQ(target.AppendCopy(source.GetAt(i)), Status(kStatusOk));
         }
       }},
  };
  heap_.KeepReleased(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bytes_for = [&](uint32_t n) {
      ZtListZtNew<Counted> source;
      ZtListZtNew<ZTUString> texts;
      source.SetGrowStep(n);
      texts.SetGrowStep(n);
      const ZTUString empty;
      for (uint32_t i = 0; i < n; ++i) {
        EXPECT_EQ(source.Append(NewCounted(static_cast<int>(i))), Status(kStatusOk));
        EXPECT_EQ(texts.AppendCopy(&empty), Status(kStatusOk));
      }
      const std::size_t before = heap_.total_bytes();
      c.build(source, texts);
      return heap_.total_bytes() - before;
    };
    const std::size_t at_n = bytes_for(4000);
    const std::size_t at_2n = bytes_for(8000);
    EXPECT_LE(at_2n, 2 * at_n + at_n / 4) << at_n << " bytes for 4000 elements";
  }
}

TEST_F(PtrList, NullSourcesAreInvalid) {
  ZtListZtNew<Counted> list;
  EXPECT_EQ(list.AppendCopy(nullptr), Status(kStatusInvalidParameter));
  EXPECT_EQ(heap_.requests(), 0u);

  // A null slot ends a copy, the list as it was.
  ASSERT_EQ(list.Append(NewCounted(9)), Status(kStatusOk));
  ZtListZtNew<Counted> source;
  ASSERT_EQ(source.Append(NewCounted(1)), Status(kStatusOk));
  ASSERT_EQ(source.Append(nullptr), Status(kStatusOk));
  ASSERT_EQ(source.Append(NewCounted(3)), Status(kStatusOk));
  EXPECT_EQ(list.CopyFrom(source), Status(kStatusInvalidParameter));
  EXPECT_EQ(Values(list), (std::vector<int>{9}));
  EXPECT_EQ(source.RemoveAt(1), Status(kStatusOk));  // a null slot is passed over
}

TEST_F(PtrList, RefusedMemoryLeavesTheListAsItWas) {
  ZtListZtNew<Counted> list;
  for (int i = 0; i < 20; ++i) ASSERT_EQ(list.Append(NewCounted(i)), Status(kStatusOk));
  const Counted seven = *list.GetAt(7);
  const int live = Counted::live;

  // The element copy is refused.
  heap_.FailRequest(1);
  EXPECT_EQ(list.AppendCopy(&seven), Status(kStatusNoMemory));
  EXPECT_EQ(list.count(), 20u);
  EXPECT_EQ(Counted::live, live);

  // The copy is made, the growth is refused: the copy is released again.
  heap_.FailRequest(2);
  EXPECT_EQ(list.AppendCopy(&seven), Status(kStatusNoMemory));
  EXPECT_EQ(list.count(), 20u);
  EXPECT_EQ(list.capacity(), 20u);
  EXPECT_EQ(Counted::live, live);

  // A plain append whose growth is refused keeps the list.
  Counted* extra = NewCounted(20);
  heap_.FailRequest(1);
  EXPECT_EQ(list.Append(extra), Status(kStatusNoMemory));
  EXPECT_EQ(list.count(), 20u);
  Delete(extra);

  // A copy that runs out part-way leaves the target as it was.
  ZtListZtNew<Counted> target;
  ASSERT_EQ(target.Append(NewCounted(9)), Status(kStatusOk));
  heap_.FailRequest(3);  // the array, the first element, then the second element
  EXPECT_EQ(target.CopyFrom(list), Status(kStatusNoMemory));
  EXPECT_EQ(Values(target), (std::vector<int>{9}));
  EXPECT_EQ(Counted::live, live + 1);

  // The array for the source's count is refused: nothing is copied.
  ZtListZtNew<Counted> fresh;
  heap_.FailRequest(1);
  EXPECT_EQ(fresh.CopyFrom(list), Status(kStatusNoMemory));
  EXPECT_EQ(fresh.count(), 0u);
  EXPECT_EQ(fresh.capacity(), 0u);
  heap_.FailRequest(0);
}

// AppendNew makes the element on the heap the list releases it to, for every element kind,
// and a refusal of the element or of the growth leaves the list and the heap as they were.
TEST_F(PtrList, AppendNewMakesTheElementAndARefusalKeepsTheList) {
  ZtListZtNew<Counted> list;
  Counted* made = nullptr;
  ASSERT_EQ(list.AppendNew(&made), Status(kStatusOk));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(list.GetAt(0), made);
  made->value = 5;
  EXPECT_EQ(list.AppendNew(nullptr), Status(kStatusInvalidParameter));
  for (int i = 1; i < 20; ++i) ASSERT_EQ(list.Append(NewCounted(i)), Status(kStatusOk));
  ASSERT_EQ(list.capacity(), 20u);
  const std::vector<int> before = Values(list);
  const int live = Counted::live;
  const std::size_t blocks = heap_.live_blocks();

  // The element is refused, then the growth of the full list after the element is made.
  for (const uint32_t refused : {1u, 2u}) {
    SCOPED_TRACE(refused);
    Counted* const stale = NewCounted(99);
    made = stale;  // overwritten with null
    const uint32_t refusals = heap_.refusals();
    heap_.FailRequest(refused);
    EXPECT_EQ(list.AppendNew(&made), Status(kStatusNoMemory));
    EXPECT_EQ(made, nullptr);
    Delete(stale);
    EXPECT_EQ(Values(list), before);
    EXPECT_EQ(list.capacity(), 20u);
    EXPECT_EQ(Counted::live, live);
    EXPECT_EQ(heap_.live_blocks(), blocks);
    EXPECT_EQ(heap_.refusals(), refusals + 1);
  }
  heap_.FailRequest(0);

  // Polymorphic elements are made with new (std::nothrow) and released by delete; strings
  // are made with New.
  ZtListZtNew<Shape> shapes;
  Shape* shape = nullptr;
  ASSERT_EQ(shapes.AppendNew(&shape), Status(kStatusOk));
  EXPECT_EQ(shapes.GetAt(0), shape);
  ZtStringList texts;
  ZTUString* text = nullptr;
  ASSERT_EQ(texts.AppendNew(&text), Status(kStatusOk));
  ASSERT_EQ(text->Assign(u"made"), Status(kStatusOk));
  EXPECT_EQ(Texts(texts), (std::vector<std::u16string>{u"made"}));
}

TEST_F(PtrList, DestructionReleasesElementsAndMarksTheArrayFreed) {
  {
    ZtListZtNew<Counted> list;
    ASSERT_EQ(list.Append(NewCounted(1)), Status(kStatusOk));
    list.SetTag(5);
  }
  EXPECT_EQ(Counted::live, 0);
  const std::vector<uint8_t>& array = heap_.released().back();
  ASSERT_EQ(array.size(), 8 + 20 * sizeof(void*));
  uint32_t size;
  std::memcpy(&size, array.data(), 4);
  EXPECT_EQ(size, 20 * sizeof(void*));
  EXPECT_EQ(std::memcmp(array.data() + 4, "ZTdl", 4), 0);
  for (size_t i = 8; i < array.size(); ++i) ASSERT_EQ(array[i], 0xF0);
}

TEST_F(PtrList, AViewForgetsItsElementsWhenDestroyed) {
  Counted* kept = NewCounted(1);
  {
    ZtListZtNew<Counted> view;
    view.SetDoesNotOwn(true);
    ASSERT_EQ(view.Append(kept), Status(kStatusOk));
  }
  EXPECT_EQ(Counted::live, 1);
  Delete(kept);
}

// A view of an owner's elements through each operation of the list: it releases none of
// them (the owner releases each once, when it ends), and makes no element that nobody owns:
// an operation that would is refused, and a copy into the view ends the view and owns the
// copies.
TEST_F(PtrList, AViewReleasesNothingAndMakesNothingUnowned) {
  using List = ZtListZtNew<Counted>;
  struct Case {
    const char* operation;
    std::function<void(List& view, const List& others)> run;
    std::vector<int> held;  // by the view afterwards
    bool still_a_view;      // holding the owner's elements; else its own
  };
  const Case cases[] = {
      {"RemoveAt",
       [](List& view, const List&) { EXPECT_EQ(view.RemoveAt(0), Status(kStatusOk)); },
       {2},
       true},
      {"DeleteFrom", [](List& view, const List&) { view.DeleteFrom(1); }, {1}, true},
      {"DeleteAll", [](List& view, const List&) { view.DeleteAll(); }, {}, true},
      {"RenewAt",
       [](List& view, const List&) { EXPECT_EQ(view.RenewAt(0), nullptr); },
       {1, 2},
       true},
      {"AppendNew",
       [](List& view, const List&) {
         Counted* made = NewCounted(0);
         Counted* const stale = made;  // overwritten with null
         EXPECT_EQ(view.AppendNew(&made), Status(kStatusInvalidParameter));
         EXPECT_EQ(made, nullptr);
         Delete(stale);
       },
       {1, 2},
       true},
      {"AppendCopy",
       [](List& view, const List& others) {
         EXPECT_EQ(view.AppendCopy(others.GetAt(0)), Status(kStatusInvalidParameter));
       },
       {1, 2},
       true},
      {"Append",
       [](List& view, const List& others) {
         EXPECT_EQ(view.Append(others.GetAt(0)), Status(kStatusOk));  // borrowed too
       },
       {1, 2, 7},
       true},
      {"CopyFrom",
       [](List& view, const List& others) { EXPECT_EQ(view.CopyFrom(others), Status(kStatusOk)); },
       {7},
       false},
      {"assignment", [](List& view, const List& others) { view = others; }, {7}, false},
      {"assignment of a new list", [](List& view, const List&) { view = List(); }, {}, false},
      {"move construction",
       [](List& view, const List&) {
         const List moved(std::move(view));
         EXPECT_TRUE(moved.doesNotOwn());
         EXPECT_EQ(Values(moved), (std::vector<int>{1, 2}));
       },
       {},
       false},
      {"copy construction",
       [](List& view, const List&) {
         const List copy(view);
         EXPECT_FALSE(copy.doesNotOwn());
         EXPECT_EQ(Values(copy), (std::vector<int>{1, 2}));
         EXPECT_NE(copy.GetAt(0), view.GetAt(0));
       },
       {1, 2},
       true},
  };
  List owner;
  for (int i = 1; i <= 2; ++i) ASSERT_EQ(owner.Append(NewCounted(i)), Status(kStatusOk));
  List others;
  ASSERT_EQ(others.Append(NewCounted(7)), Status(kStatusOk));
  const auto held_by = [](const List& list, const Counted* element) {
    return std::find(list.begin(), list.end(), element) != list.end();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    const std::size_t blocks = heap_.live_blocks();
    {
      List view;
      view.SetDoesNotOwn(true);
      for (Counted* element : owner) ASSERT_EQ(view.Append(element), Status(kStatusOk));
      c.run(view, others);
      EXPECT_EQ(Values(view), c.held);
      EXPECT_EQ(view.doesNotOwn(), c.still_a_view);
      for (const Counted* element : view) {
        EXPECT_EQ(held_by(owner, element) || held_by(others, element), c.still_a_view);
      }
    }
    EXPECT_EQ(Values(owner), (std::vector<int>{1, 2}));
    EXPECT_EQ(Counted::live, 3);
    EXPECT_EQ(heap_.live_blocks(), blocks);
  }

  // A string list viewing strings, assigned: it ends the view and owns the copies.
  ZtStringList texts;
  ZTUString kept;
  ASSERT_EQ(kept.Assign(u"kept"), Status(kStatusOk));
  ASSERT_EQ(texts.AppendCopy(&kept), Status(kStatusOk));
  const std::size_t blocks = heap_.live_blocks();
  {
    ZtStringList view;
    view.SetDoesNotOwn(true);
    ASSERT_EQ(view.Append(texts.GetAt(0)), Status(kStatusOk));
    view = texts;
    EXPECT_FALSE(view.doesNotOwn());
    EXPECT_EQ(Texts(view), (std::vector<std::u16string>{u"kept"}));
    EXPECT_NE(view.GetAt(0), texts.GetAt(0));
  }
  EXPECT_EQ(Texts(texts), (std::vector<std::u16string>{u"kept"}));
  EXPECT_EQ(heap_.live_blocks(), blocks);
}

TEST_F(PtrList, ElementKindsCopyAndReleaseTheirOwnWay) {
  // Plain elements receive every byte, the padding included.
  Plain plain;
  std::memset(&plain, 0xAB, sizeof(plain));
  plain.tag = 1;
  ZtListZtNew<Plain> plains;
  ASSERT_EQ(plains.AppendCopy(&plain), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(plains.GetAt(0), &plain, sizeof(Plain)), 0);

  // Polymorphic elements go through their virtual destructor.
  Shape::released.clear();
  ZtListZtNew<Shape> shapes;
  for (int id : {1, 2, 3}) {
    Circle* c = new (std::nothrow) Circle;
    c->id = id;
    ASSERT_EQ(shapes.Append(c), Status(kStatusOk));
  }
  ASSERT_EQ(shapes.RemoveAt(1), Status(kStatusOk));
  shapes.DeleteAll();
  EXPECT_EQ(Shape::released, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(shapes.count(), 0u);
  EXPECT_EQ(shapes.capacity(), 20u);
}

// A slot that a refused renewal left null renews to null again, for every element kind.
TEST_F(PtrList, RenewingASlotLeftNullGivesNull) {
  ZtListZtNew<Shape> shapes;
  Circle* circle = new (std::nothrow) Circle;
  ASSERT_EQ(shapes.Append(circle), Status(kStatusOk));
  heap_.FailRequest(1);  // the new Shape that replaces the Circle
  EXPECT_EQ(shapes.RenewAt(0), nullptr);
  EXPECT_EQ(shapes.GetAt(0), nullptr);
  EXPECT_EQ(shapes.RenewAt(0), nullptr);
  EXPECT_EQ(shapes.GetAt(0), nullptr);
  EXPECT_EQ(shapes.count(), 1u);

  ZtListZtNew<Counted> counted;
  ASSERT_EQ(counted.Append(nullptr), Status(kStatusOk));
  EXPECT_EQ(counted.RenewAt(0), nullptr);
  EXPECT_EQ(counted.GetAt(0), nullptr);
}

// Renewing a slot past the count gives null and changes nothing, as GetAt gives null there:
// in a list without an array, at the end of a full array, past the end of a partly used one.
TEST_F(PtrList, RenewingPastTheCountGivesNullAndChangesNothing) {
  struct Case {
    const char* list;
    int elements;
    uint32_t index;
  };
  const Case cases[] = {
      {"no array", 0, 0},
      {"no array, the last index", 0, UINT32_MAX},
      {"a full array", 20, 20},
      {"a partly used array", 3, 3},
      {"a partly used array, past its capacity", 3, 25},
      {"a partly used array, the last index", 3, UINT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list << ", index " << c.index);
    ZtListZtNew<Counted> list;
    for (int i = 0; i < c.elements; ++i) ASSERT_EQ(list.Append(NewCounted(i)), Status(kStatusOk));
    const std::vector<int> before = Values(list);
    const uint32_t capacity = list.capacity();
    const uint32_t requests = heap_.requests();
    const int live = Counted::live;
    EXPECT_EQ(list.RenewAt(c.index), nullptr);
    EXPECT_EQ(Values(list), before);
    EXPECT_EQ(list.capacity(), capacity);
    EXPECT_EQ(heap_.requests(), requests);
    EXPECT_EQ(Counted::live, live);
  }
}

// AppendNew and RenewAt, the heap refusing each request in turn, for elements whose default
// constructor asks the heap: an element given out is whole (its constructor's text is
// there); a refusal meanwhile gives no element, AppendNew keeping the list as it was and
// RenewAt leaving the slot null, with nothing allocated kept.
template <class T>
void CheckDefaultElementsUnderRefusal(test::HeapProbe& heap) {
  ZtListZtNew<T> list;
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE("AppendNew, request " + std::to_string(k) + " refused");
    const std::size_t blocks = heap.live_blocks();
    const uint32_t refusals = heap.refusals();
    T* made = nullptr;
    heap.FailRequest(k);
    const Status status = list.AppendNew(&made);
    heap.FailRequest(0);
    if (heap.refusals() == refusals) {
      ASSERT_EQ(status, Status(kStatusOk));
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(std::u16string(made->label.c_str()), u"any");
      break;
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(heap.live_blocks(), blocks);
  }
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE("RenewAt, request " + std::to_string(k) + " refused");
    if (list.GetAt(0) == nullptr) {
      T* made = nullptr;
      ASSERT_EQ(list.RemoveAt(0), Status(kStatusOk));
      ASSERT_EQ(list.AppendNew(&made), Status(kStatusOk));
    }
    list.GetAt(0)->label.Empty();
    const uint32_t refusals = heap.refusals();
    heap.FailRequest(k);
    T* const renewed = list.RenewAt(0);
    heap.FailRequest(0);
    if (heap.refusals() == refusals) {
      ASSERT_NE(renewed, nullptr);
      EXPECT_EQ(std::u16string(renewed->label.c_str()), u"any");
      break;
    }
    EXPECT_EQ(renewed, nullptr);
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.count(), 1u);
  }
}

TEST_F(PtrList, DefaultElementsThatMeetARefusalAreNotGivenOut) {
  CheckDefaultElementsUnderRefusal<Labelled>(heap_);
  CheckDefaultElementsUnderRefusal<LabelledShape>(heap_);
}

// Strings ------------------------------------------------------------------

ZTUString Text(const char16_t* text) {
  ZTUString s;
  EXPECT_EQ(s.Assign(text), Status(kStatusOk));
  return s;
}

TEST_F(PtrList, StringListsCopyTheirTexts) {
  ZtListZtNew<ZTUString> source;
  for (const char16_t* t : {u"alpha", u"", u"gamma"}) {
    const ZTUString s = Text(t);
    ASSERT_EQ(source.AppendCopy(&s), Status(kStatusOk));
  }
  ZtListZtNew<ZTUString> copy;
  ASSERT_EQ(copy.CopyFrom(source), Status(kStatusOk));
  EXPECT_EQ(Texts(copy), (std::vector<std::u16string>{u"alpha", u"", u"gamma"}));
  EXPECT_NE(copy.GetAt(0)->c_str(), source.GetAt(0)->c_str());

  // A copy whose text finds no memory is not appended.
  const ZTUString delta = Text(u"delta");
  heap_.FailRequest(2);  // the string object, then its buffer
  EXPECT_EQ(copy.AppendCopy(&delta), Status(kStatusNoMemory));
  EXPECT_EQ(Texts(copy), (std::vector<std::u16string>{u"alpha", u"", u"gamma"}));

  ZtListZtNew<ZTUPath> paths;
  ZTUPath path;
  path = u"C:\\Dir";
  ASSERT_EQ(paths.AppendCopy(&path), Status(kStatusOk));
  EXPECT_TRUE(*paths.GetAt(0) == path);
}

TEST_F(PtrList, StringListAssignmentSkipsNullsAndKeepsTheListUnderARefusal) {
  ZtListZtNew<ZTUString> source;
  const ZTUString a = Text(u"a"), b = Text(u"b"), c = Text(u"c");
  ASSERT_EQ(source.AppendCopy(&a), Status(kStatusOk));
  ASSERT_EQ(source.Append(nullptr), Status(kStatusOk));
  ASSERT_EQ(source.AppendCopy(&b), Status(kStatusOk));
  ASSERT_EQ(source.AppendCopy(&c), Status(kStatusOk));

  ZtStringList target;
  target.SetTag(9);
  const ZTUString old = Text(u"old");
  ASSERT_EQ(target.AppendCopy(&old), Status(kStatusOk));
  target = source;
  EXPECT_EQ(Texts(target), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  EXPECT_EQ(target.tag(), 9u);

  // The array, a string object or its text is refused: the list is as it was.
  ZtListZtNew<ZTUString> other;
  const ZTUString x = Text(u"x"), y = Text(u"y");
  ASSERT_EQ(other.AppendCopy(&x), Status(kStatusOk));
  ASSERT_EQ(other.AppendCopy(&y), Status(kStatusOk));
  for (const uint32_t refused : {1u, 2u, 3u, 4u, 5u}) {  // the array, x, its text, y, its text
    SCOPED_TRACE(refused);
    const uint32_t refusals = heap_.refusals();
    heap_.FailRequest(refused);
    target = other;
    heap_.FailRequest(0);
    EXPECT_EQ(heap_.refusals(), refusals + 1);
    EXPECT_EQ(Texts(target), (std::vector<std::u16string>{u"a", u"b", u"c"}));
  }

  // The array for all 21 strings is refused: nothing is copied.
  ZtListZtNew<ZTUString> many;
  for (int i = 0; i < 21; ++i) ASSERT_EQ(many.AppendCopy(&a), Status(kStatusOk));
  ZtStringList full;
  const uint32_t refusals = heap_.refusals();
  heap_.FailAbove(8 + 20 * sizeof(void*));
  full = many;
  heap_.FailAbove(SIZE_MAX);
  EXPECT_EQ(full.count(), 0u);
  EXPECT_EQ(heap_.refusals(), refusals + 1);

  // Resetting with an empty list.
  full = ZtListZtNew<ZTUString>();
  EXPECT_EQ(full.count(), 0u);

  // Onto itself: nothing changes.
  ZtListZtNew<ZTUString>& same = target;
  target = same;
  EXPECT_EQ(Texts(target), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

// A copy of a list of elements that allocate, the heap refusing its k-th request for each k
// the copy makes: the copy is whole, or the refusal's status is returned at once with the
// target as it was.
TEST_F(PtrList, CopiesThatMeetARefusalAreNotKept) {
  using Ints = ZtArray<int>;
  ZtListZtNew<Ints> source;
  for (int i = 0; i < 3; ++i) {
    Ints* element = New<Ints>();
    for (int k = 0; k <= i; ++k) ASSERT_EQ(element->Append(10 * i + k), Status(kStatusOk));
    ASSERT_EQ(source.Append(element), Status(kStatusOk));
  }
  const auto held = [](const ZtListZtNew<Ints>& list) {
    std::vector<std::vector<int>> out;
    for (const Ints* a : list) out.emplace_back(a->begin(), a->end());
    return out;
  };
  const std::vector<std::vector<int>> all = held(source);
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    ZtListZtNew<Ints> copy;
    const uint32_t refusals = heap_.refusals();
    heap_.FailRequest(k);
    const Status status = copy.CopyFrom(source);
    heap_.FailRequest(0);
    if (heap_.refusals() == refusals) {
      ASSERT_EQ(status, Status(kStatusOk));
      EXPECT_EQ(held(copy), all);
      break;
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
    EXPECT_TRUE(held(copy).empty());
  }

  // A string list assigned under the same refusals is left as it was.
  ZtListZtNew<ZTUString> texts;
  for (const char16_t* t : {u"alpha", u"beta", u"gamma"}) {
    const ZTUString s = Text(t);
    ASSERT_EQ(texts.AppendCopy(&s), Status(kStatusOk));
  }
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    ZtStringList copy;
    const uint32_t refusals = heap_.refusals();
    heap_.FailRequest(k);
    copy = texts;
    heap_.FailRequest(0);
    std::vector<std::u16string> kept = Texts(copy);
    if (heap_.refusals() == refusals) {
      EXPECT_EQ(kept, Texts(texts));
      break;
    }
    EXPECT_TRUE(kept.empty());
  }
}

}  // namespace
}  // namespace zt
