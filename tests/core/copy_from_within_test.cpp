// Copies into a container from what lies in it: a view of its own elements, or a container
// held by one of its elements.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "support/heap_probe.h"
#include "zt/core/array.h"
#include "zt/core/hash_map.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/elements/list_elements.h"

namespace zt {
namespace {

// A list element holding a list of its own kind, as a tree's node holds its children.
struct Branch {
  int value = 0;
  ZtListZtNew<Branch> kids;
};

// An array element that reaches arrays of its own kind through a list.
struct Cell;
using Cells = ZtArray<Cell>;
struct Cell {
  int value = 0;
  ZtListZtNew<Cells> inner;
};

// A map node that reaches maps of its own kind through a list.
struct Entry;
using EntryMap = ZtHashMap<Entry, int, 4, 0, linked_list<Entry>, ZtNodeOwnership::kOwnsNodes>;
struct Entry : list_node<Entry>, HeapAllocated {
  explicit Entry(int v) : value(v) {}
  Entry(const Entry& other) : list_node<Entry>(other), HeapAllocated(), value(other.value) {
    inner = other.inner;
  }
  int value;
  ZtListZtNew<EntryMap> inner;
};

// An intrusive list node holding a list of its own kind.
struct Twig : list_node<Twig>, HeapAllocated {
  explicit Twig(int v) : value(v) {}
  Twig(const Twig& other) : list_node<Twig>(other), HeapAllocated(), value(other.value) {
    internal::DeepCopy(kids, other.kids).Ignore();
  }
  int value;
  linked_list<Twig> kids;
};

Branch* NewBranch(int value) {
  Branch* b = New<Branch>();
  b->value = value;
  return b;
}

// What a case gives: the status of its copy (kStatusOk from an assignment, which reports
// none) and the values the target holds after it.
struct Outcome {
  Status status;
  std::vector<int> values;
};

// Every case builds a target holding 1, 2, 3 whose first element holds 7, 8, then copies
// into the target what lies in it. `refuse` has the heap refuse every request of the copy.
struct Case {
  const char* name;
  std::function<Outcome(test::HeapProbe& heap, bool refuse)> run;
  std::vector<int> copied;  // what the target holds after a copy the heap allowed
  bool reports = true;      // whether the operation returns a refusal
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

template <class List>
std::vector<int> ListValues(const List& list) {
  std::vector<int> out;
  for (const auto* element : list) out.push_back(element->value);
  return out;
}

std::vector<int> TextValues(const ZtListZtNew<ZTUString>& list) {
  std::vector<int> out;
  for (const ZTUString* text : list) out.push_back(text->ToInteger());
  return out;
}

std::vector<int> CellValues(const Cells& cells) {
  std::vector<int> out;
  for (const Cell& cell : cells) out.push_back(cell.value);
  return out;
}

std::vector<int> EntryValues(const EntryMap& map) {
  std::vector<int> out;
  for (const Entry& entry : map) out.push_back(entry.value);
  return out;
}

std::vector<int> TwigValues(const linked_list<Twig>& list) {
  std::vector<int> out;
  for (const Twig& twig : list) out.push_back(twig.value);
  return out;
}

// A list of branches 1, 2, 3, the first holding branches 7, 8.
void BuildBranches(ZtListZtNew<Branch>& all) {
  for (int v : {1, 2, 3}) ASSERT_EQ(all.Append(NewBranch(v)), Status(kStatusOk));
  for (int v : {7, 8}) ASSERT_EQ(all.GetAt(0)->kids.Append(NewBranch(v)), Status(kStatusOk));
}

// A view of the first and the last of a list's elements, as a program filtering it makes.
template <class T>
void ViewEnds(const ZtListZtNew<T>& all, ZtListZtNew<T>& kept) {
  kept.SetDoesNotOwn(true);
  ASSERT_EQ(kept.Append(all.GetAt(0)), Status(kStatusOk));
  ASSERT_EQ(kept.Append(all.GetAt(all.count() - 1)), Status(kStatusOk));
}

// Runs `copy` with the heap refusing every request when `refuse`.
template <class Copy>
Status Refusing(test::HeapProbe& heap, bool refuse, Copy copy) {
  if (refuse) heap.FailAll();
  const Status status = copy();
  heap.FailRequest(0);
  return status;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"list CopyFrom a view of its elements",
       [](test::HeapProbe& heap, bool refuse) {
         ZtListZtNew<Branch> all;
         BuildBranches(all);
         ZtListZtNew<Branch> kept;
         ViewEnds(all, kept);
         const Status s = Refusing(heap, refuse, [&] { return all.CopyFrom(kept); });
         return Outcome{s, ListValues(all)};
       },
       {1, 3}},
      {"list assigned a view of its elements",
       [](test::HeapProbe& heap, bool refuse) {
         ZtListZtNew<Branch> all;
         BuildBranches(all);
         ZtListZtNew<Branch> kept;
         ViewEnds(all, kept);
         Refusing(heap, refuse, [&] {
           all = kept;
           return Status(kStatusOk);
         }).Ignore();
         return Outcome{Status(kStatusOk), ListValues(all)};
       },
       {1, 3},
       false},
      {"list CopyFrom its first element's list",
       [](test::HeapProbe& heap, bool refuse) {
         ZtListZtNew<Branch> all;
         BuildBranches(all);
         const Status s = Refusing(heap, refuse, [&] { return all.CopyFrom(all.GetAt(0)->kids); });
         return Outcome{s, ListValues(all)};
       },
       {7, 8}},
      {"string list assigned a view of its strings",
       [](test::HeapProbe& heap, bool refuse) {
         ZtStringList all;
         for (const char16_t* t : {u"1", u"2", u"3"}) {
           ZTUString text;
           EXPECT_EQ(text.Assign(t), Status(kStatusOk));
           EXPECT_EQ(all.AppendCopy(&text), Status(kStatusOk));
         }
         ZtListZtNew<ZTUString> kept;
         ViewEnds(all, kept);
         Refusing(heap, refuse, [&] {
           all = kept;
           return Status(kStatusOk);
         }).Ignore();
         return Outcome{Status(kStatusOk), TextValues(all)};
       },
       {1, 3},
       false},
      {"array assigned an array its first element holds",
       [](test::HeapProbe& heap, bool refuse) {
         Cells all;
         for (int v : {1, 2, 3}) {
           Cell cell;
           cell.value = v;
           EXPECT_EQ(all.Append(cell), Status(kStatusOk));
         }
         Cells* inner = New<Cells>();
         for (int v : {7, 8}) {
           Cell cell;
           cell.value = v;
           EXPECT_EQ(inner->Append(cell), Status(kStatusOk));
         }
         EXPECT_EQ(all[0].inner.Append(inner), Status(kStatusOk));
         const Cells& source = *all[0].inner.GetAt(0);
         const Status s = Refusing(heap, refuse, [&] {
           return all.AssignRange(source.Position(0), source.Position(source.count()));
         });
         return Outcome{s, CellValues(all)};
       },
       {7, 8}},
      {"map CopyFrom a map its first node holds",
       [](test::HeapProbe& heap, bool refuse) {
         EntryMap all;
         for (int v : {1, 2, 3}) all.Bucket(0)->PushBack(new (std::nothrow) Entry(v));
         EntryMap* inner = New<EntryMap>();
         for (int v : {7, 8}) inner->Bucket(1)->PushBack(new (std::nothrow) Entry(v));
         EXPECT_EQ(all.begin()->inner.Append(inner), Status(kStatusOk));
         const Status s =
             Refusing(heap, refuse, [&] { return all.CopyFrom(*all.begin()->inner.GetAt(0)); });
         return Outcome{s, EntryValues(all)};
       },
       {7, 8}},
      {"intrusive list deep-copied from its first node's list",
       [](test::HeapProbe& heap, bool refuse) {
         linked_list<Twig> all;
         for (int v : {1, 2, 3}) all.PushBack(new (std::nothrow) Twig(v));
         for (int v : {7, 8}) all.begin()->kids.PushBack(new (std::nothrow) Twig(v));
         const Status s =
             Refusing(heap, refuse, [&] { return internal::DeepCopy(all, all.begin()->kids); });
         return Outcome{s, TwigValues(all)};
       },
       {7, 8}},
  };
  return cases;
}

class CopyFromWithin : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

// The copies are made before the target lets its own elements go, so the source read is
// whole; a copy the heap refuses leaves the target as it was.
TEST_P(CopyFromWithin, CopiesFirstAndARefusalKeepsTheTarget) {
  const Case& c = GetParam();
  const Outcome copied = c.run(heap_, false);
  EXPECT_EQ(copied.status, Status(kStatusOk));
  EXPECT_EQ(copied.values, c.copied);

  const Outcome refused = c.run(heap_, true);
  EXPECT_EQ(refused.status, Status(c.reports ? kStatusNoMemory : kStatusOk));
  EXPECT_EQ(refused.values, (std::vector<int>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Containers, CopyFromWithin, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != 0; ++p) {
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

}  // namespace
}  // namespace zt
