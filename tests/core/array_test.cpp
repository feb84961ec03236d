#include "zt/core/array.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "support/heap_probe.h"
#include "zt/core/binary_array.h"
#include "zt/core/guarded.h"
#include "zt/core/hash_map.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/secret_string.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"

namespace zt {

using internal::GuardedSize;
using internal::TypeTraits;

namespace {

// An element that counts its special members and remembers its own address, so an element
// that was relocated by copying its bytes is caught at its next operation.
struct Tracked {
  static inline int constructs = 0;
  static inline int copies = 0;
  static inline int moves = 0;
  static inline int assigns = 0;
  static inline int destroys = 0;
  static inline int misplaced = 0;

  static void ResetCounts() { constructs = copies = moves = assigns = destroys = misplaced = 0; }
  static int Live() { return constructs + copies + moves - destroys; }

  Tracked() noexcept : self(this) { ++constructs; }
  Tracked(const Tracked& other) noexcept : self(this), value(other.value) {
    other.Check();
    ++copies;
  }
  Tracked(Tracked&& other) noexcept : self(this), value(other.value) {
    other.Check();
    ++moves;
  }
  Tracked& operator=(const Tracked& other) noexcept {
    Check();
    other.Check();
    value = other.value;
    ++assigns;
    return *this;
  }
  ~Tracked() noexcept {
    Check();
    self = nullptr;
    ++destroys;
  }
  void Check() const {
    if (self != this) ++misplaced;
  }
  bool operator==(const Tracked& other) const { return value == other.value; }

  const Tracked* self;
  int value = 0;
};

struct Big {
  uint8_t bytes[220];
};

class TrackedArray : public ::testing::Test {
 protected:
  void SetUp() override { Tracked::ResetCounts(); }
  void TearDown() override { EXPECT_EQ(Tracked::misplaced, 0); }

  static Tracked Value(int v) {
    Tracked t;
    t.value = v;
    return t;
  }
  static void Fill(ZtArray<Tracked>& a, std::initializer_list<int> values) {
    for (int v : values) ASSERT_EQ(a.Append(Value(v)), Status(kStatusOk));
  }
  static std::vector<int> Values(const ZtArray<Tracked>& a) {
    std::vector<int> out;
    for (const Tracked& t : a) out.push_back(t.value);
    return out;
  }
};

TEST(ZtArray, NewArrayIsEmptyWithGrowthOfAtLeast128Bytes) {
  ZtArray<int> ints;
  EXPECT_EQ(ints.count(), 0);
  EXPECT_EQ(ints.capacityBytes(), 0);
  EXPECT_EQ(ints.Data(), nullptr);
  EXPECT_EQ(ints.growBytes(), 128);
  EXPECT_EQ(ZtArray<Big>().growBytes(), 220);
  EXPECT_EQ(ZtArray<int>(ZtArrayWithGrowth{196}).growBytes(), 196);
  EXPECT_EQ(ZtArray<Big>(ZtArrayWithGrowth{100}).growBytes(), 220);

  // One traits object per element type, whatever constructor built the array.
  ZtArray<int> other(ZtArrayWithGrowth{196});
  EXPECT_EQ(internal::ArrayTraits(ints), internal::ArrayTraits(other));
  EXPECT_EQ(internal::ArrayTraits(ints)->Size(), 4);
  EXPECT_NE(static_cast<const void*>(internal::ArrayTraits(ints)),
            static_cast<const void*>(internal::ArrayTraits(ZtArray<Big>())));
}

TEST(ZtArray, IntArrayGrowsBy128ThenTo256Bytes) {
  test::HeapProbe heap;
  ZtArray<int> a;
  ASSERT_EQ(a.Append(0), Status(kStatusOk));
  EXPECT_EQ(heap.requests(), 1u);
  EXPECT_EQ(a.capacityBytes(), 128);
  EXPECT_EQ(GuardedSize(a.Data()), 128u);
  const int* first = a.Data();
  for (int i = 1; i < 32; ++i) ASSERT_EQ(a.Append(i), Status(kStatusOk));
  EXPECT_EQ(heap.requests(), 1u);
  EXPECT_EQ(a.Data(), first);

  ASSERT_EQ(a.Append(32), Status(kStatusOk));
  EXPECT_EQ(heap.requests(), 2u);
  EXPECT_EQ(a.capacityBytes(), 256);
  EXPECT_EQ(GuardedSize(a.Data()), 256u);
  ASSERT_EQ(heap.released().size(), 1u);  // the 128-byte block, marked freed
  EXPECT_EQ(heap.released()[0].size(), 128u + 8u);
  EXPECT_EQ(std::memcmp(heap.released()[0].data() + 4, "ZTdl", 4), 0);
  for (int i = 0; i < 33; ++i) EXPECT_EQ(a[i], i);
}

TEST(ZtArray, ElementsLargerThanTheStepGrowByTheStorageSize) {
  ZtArray<Big> a;
  Big b{};
  const int32_t capacities[] = {220, 440, 880, 880, 1760};
  for (int i = 1; i <= 5; ++i) {
    b.bytes[0] = static_cast<uint8_t>(i);
    ASSERT_EQ(a.Append(b), Status(kStatusOk));
    EXPECT_EQ(a.capacityBytes(), capacities[i - 1]);
  }
  EXPECT_EQ(a[0].bytes[0], 1);
  EXPECT_EQ(a[4].bytes[0], 5);
}

TEST(ZtArray, StorageNeverShrinksAndPlainElementsKeepOldBytes) {
  test::HeapProbe heap;
  ZtArray<int> a;
  for (int i = 0; i < 5; ++i) ASSERT_EQ(a.Append(100 + i), Status(kStatusOk));
  // A fresh block is zeroed.
  ASSERT_EQ(a.Resize(6, a.Position(5)), Status(kStatusOk));
  EXPECT_EQ(a[5], 0);
  int* data = a.Data();

  ASSERT_EQ(a.Resize(0, a.Position(0)), Status(kStatusOk));
  EXPECT_EQ(a.count(), 0);
  EXPECT_EQ(a.capacityBytes(), 128);
  EXPECT_EQ(a.Data(), data);

  // Growth within the capacity allocates nothing; plain elements built without an initial
  // value hold the bytes of the removed ones.
  ASSERT_EQ(a.Resize(3, a.Position(0)), Status(kStatusOk));
  EXPECT_EQ(heap.requests(), 1u);
  EXPECT_EQ(a[0], 100);
  EXPECT_EQ(a[2], 102);
}

TEST(ZtArray, InsertAndRemoveInTheMiddleOfPlainElements) {
  ZtArray<int> a;
  for (int i = 0; i < 6; ++i) ASSERT_EQ(a.Append(i), Status(kStatusOk));
  const int seven = 7;
  ASSERT_EQ(a.Resize(8, a.Position(2), &seven), Status(kStatusOk));
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{0, 1, 7, 7, 2, 3, 4, 5}));
  ASSERT_EQ(a.Resize(5, a.Position(1)), Status(kStatusOk));
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{0, 2, 3, 4, 5}));
}

TEST_F(TrackedArray, InsertingAtTheFrontMovesElementsWithoutCopyingBytes) {
  ZtArray<Tracked> a;
  Fill(a, {1, 2, 3, 4, 5});
  ASSERT_EQ(a.capacityBytes(), 128);  // room for 8 elements of 16 bytes
  Tracked::ResetCounts();

  // In place, moving up over itself: each of the five is moved from the top by its move
  // constructor and destroyed, then the two vacated slots are built from the initial value
  // (constructed, then assigned).
  const Tracked nine = Value(9);
  Tracked::ResetCounts();
  ASSERT_EQ(a.Resize(7, a.Position(0), &nine), Status(kStatusOk));
  EXPECT_EQ(Values(a), (std::vector<int>{9, 9, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Tracked::moves, 5);
  EXPECT_EQ(Tracked::constructs, 2);
  EXPECT_EQ(Tracked::assigns, 2);
  EXPECT_EQ(Tracked::destroys, 5);
  EXPECT_EQ(Tracked::copies, 0);

  // Removing two in the middle destroys exactly those two and moves the rest down.
  Tracked::ResetCounts();
  ASSERT_EQ(a.Resize(5, a.Position(2)), Status(kStatusOk));
  EXPECT_EQ(Values(a), (std::vector<int>{9, 9, 3, 4, 5}));
  EXPECT_EQ(Tracked::constructs, 0);
  EXPECT_EQ(Tracked::assigns, 0);
  EXPECT_EQ(Tracked::moves, 3);
  EXPECT_EQ(Tracked::destroys, 2 + 3);  // the two removed, the three moved

  // A position beyond the new count removes the last elements.
  ASSERT_EQ(a.Resize(2, a.Position(4)), Status(kStatusOk));
  EXPECT_EQ(Values(a), (std::vector<int>{9, 9}));
  EXPECT_EQ(a.capacityBytes(), 128);
}

TEST_F(TrackedArray, ReallocationMovesEveryElementAndKeepsTheLiveCount) {
  {
    ZtArray<Tracked> a;
    for (int i = 0; i < 20; ++i) {
      ASSERT_EQ(a.Append(Value(i)), Status(kStatusOk));
      EXPECT_EQ(Tracked::Live(), a.count());
    }
    // Sixteen new elements in the middle do not fit the 32 slots of 512 bytes.
    ASSERT_EQ(a.capacityBytes(), 512);
    ASSERT_EQ(a.Resize(36, a.Position(10)), Status(kStatusOk));
    EXPECT_EQ(a.capacityBytes(), 1024);
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(i);
    for (int i = 0; i < 16; ++i) expected.push_back(0);
    for (int i = 10; i < 20; ++i) expected.push_back(i);
    EXPECT_EQ(Values(a), expected);
    EXPECT_EQ(Tracked::Live(), a.count());
  }
  EXPECT_EQ(Tracked::Live(), 0);
}

TEST_F(TrackedArray, TraitsMoveOverlappingRangesBothWays) {
  const TypeTraits* traits = internal::ArrayTraits(ZtArray<Tracked>());
  alignas(Tracked) uint8_t storage[6 * sizeof(Tracked)];
  auto at = [&](int i) { return storage + i * sizeof(Tracked); };
  auto value = [&](int i) { return reinterpret_cast<Tracked*>(at(i))->value; };
  const Tracked one = Value(1);
  traits->ConstructRange(at(0), at(3), &one);
  reinterpret_cast<Tracked*>(at(1))->value = 2;
  reinterpret_cast<Tracked*>(at(2))->value = 3;
  auto counts = [] {
    return std::vector<int>{Tracked::constructs + Tracked::copies + Tracked::assigns,
                            Tracked::moves, Tracked::destroys};
  };

  // Up by two, [0, 3) to [2, 5): from the top, each element moved by its move constructor
  // into storage that holds no element (above the source, or already moved from), then
  // destroyed. The misplaced count of the fixture catches a move that copied bytes.
  Tracked::ResetCounts();
  traits->MoveRange(at(2), at(0), at(3));
  EXPECT_EQ(value(2) * 100 + value(3) * 10 + value(4), 123);
  EXPECT_EQ(counts(), (std::vector<int>{0, 3, 3}));

  // Down by one, [2, 5) to [1, 4): from the bottom.
  Tracked::ResetCounts();
  traits->MoveRange(at(1), at(2), at(5));
  EXPECT_EQ(value(1) * 100 + value(2) * 10 + value(3), 123);
  EXPECT_EQ(counts(), (std::vector<int>{0, 3, 3}));

  // Onto itself: nothing happens.
  Tracked::ResetCounts();
  traits->MoveRange(at(1), at(1), at(4));
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0}));

  // Disjoint: [1, 2) to [5, 6).
  traits->MoveRange(at(5), at(1), at(2));
  EXPECT_EQ(value(5), 1);
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1}));

  // Copy construction into no storage does nothing.
  traits->CopyConstruct(nullptr, &one);
  EXPECT_EQ(Tracked::copies, 0);
  traits->DestroyRange(at(2), at(4));
  traits->Destroy(at(5));
}

TEST_F(TrackedArray, InitialValueMayBeAnElementOfTheSameArray) {
  ZtArray<Tracked> a;
  Fill(a, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(a.capacityBytes(), 8 * 16);
  ASSERT_EQ(a.Append(a[0]), Status(kStatusOk));                      // reallocates
  ASSERT_EQ(a.Resize(11, a.Position(0), &a[4]), Status(kStatusOk));  // in place
  EXPECT_EQ(Values(a), (std::vector<int>{5, 5, 1, 2, 3, 4, 5, 6, 7, 8, 1}));
}

// The initial value is an element's own type: a text is given as a string, never as the
// characters a string would be read from (an untyped value that was read as a string
// overran the literal; it does not compile now).
TEST(ZtArray, NewElementsCopyATypedInitialValue) {
  ZTUString guest;
  ASSERT_EQ(guest.Assign(u"guest"), Status(kStatusOk));
  ZtArray<ZTUString> names;
  ASSERT_EQ(names.Resize(3, names.Position(0), &guest), Status(kStatusOk));
  ASSERT_EQ(names.count(), 3);
  for (const ZTUString& name : names) {
    EXPECT_EQ(std::u16string(name.c_str()), u"guest");
    EXPECT_NE(name.c_str(), guest.c_str());  // a copy of its own
  }
}

TEST_F(TrackedArray, CopiesAreDefaultConstructionPlusAssignment) {
  ZtArray<Tracked> source;
  Fill(source, {1, 2, 3});
  Tracked::ResetCounts();
  ZtArray<Tracked> copy(source);
  EXPECT_EQ(Values(copy), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Tracked::copies, 0);
  EXPECT_EQ(Tracked::constructs, 3);
  EXPECT_EQ(Tracked::assigns, 3);
  EXPECT_EQ(copy.capacityBytes(), 128);  // the growth step is larger than what it needs
  EXPECT_TRUE(copy == source);

  ZtArray<Tracked> target;
  Fill(target, {7, 8, 9, 10});
  ASSERT_EQ(target.AssignRange(source.Position(1), source.Position(3)), Status(kStatusOk));
  EXPECT_EQ(Values(target), (std::vector<int>{2, 3}));

  ZtArray<Tracked> empty;
  ASSERT_EQ(target.AssignRange(empty.Position(0), empty.Position(0)), Status(kStatusOk));
  EXPECT_EQ(target.count(), 0);
  EXPECT_EQ(target.capacityBytes(), 128);
}

TEST_F(TrackedArray, AssignRangeOfItsOwnElementsKeepsThatRange) {
  ZtArray<Tracked> a;
  Fill(a, {1, 2, 3, 4, 5});
  ASSERT_EQ(a.AssignRange(a.Position(0), a.Position(5)), Status(kStatusOk));
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 4, 5}));
  ASSERT_EQ(a.AssignRange(a.Position(1), a.Position(4)), Status(kStatusOk));
  EXPECT_EQ(Values(a), (std::vector<int>{2, 3, 4}));
  ZtArray<Tracked>& same = a;
  a = same;
  EXPECT_EQ(Values(a), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(Tracked::Live(), 3);
}

TEST(ZtArray, CopyKeepsTheSourceGrowthStep) {
  ZtArray<Big> wide(ZtArrayWithGrowth{23300});
  EXPECT_EQ(ZtArray<Big>(wide).growBytes(), 23300);
  ZtArray<uint8_t> bytes;
  ASSERT_EQ(bytes.Append(1), Status(kStatusOk));
  EXPECT_EQ(ZtArray<uint8_t>(bytes).growBytes(), 128);
}

TEST_F(TrackedArray, SwapExchangesStorageWithoutTouchingElements) {
  ZtArray<Tracked> a;
  ZtArray<Tracked> b(ZtArrayWithGrowth{512});
  Tracked t;
  t.value = 4;
  ASSERT_EQ(a.Append(t), Status(kStatusOk));
  const Tracked* data = a.Data();
  const int before = Tracked::constructs + Tracked::assigns + Tracked::destroys;
  a.Swap(b);
  EXPECT_EQ(Tracked::constructs + Tracked::assigns + Tracked::destroys, before);
  EXPECT_EQ(a.count(), 0);
  EXPECT_EQ(a.Data(), nullptr);
  EXPECT_EQ(a.growBytes(), 512);
  EXPECT_EQ(b.Data(), data);
  EXPECT_EQ(b.count(), 1);
  EXPECT_EQ(b.capacityBytes(), 128);
  EXPECT_EQ(b[0].value, 4);
}

TEST(ZtArray, EqualityUsesTheElementTypeEquality) {
  ZtArray<int> a;
  ZtArray<int> b;
  EXPECT_TRUE(a == b);
  ASSERT_EQ(a.Append(1), Status(kStatusOk));
  EXPECT_FALSE(a == b);
  ASSERT_EQ(b.Append(1), Status(kStatusOk));
  EXPECT_TRUE(a == b);
  b[0] = 2;
  EXPECT_FALSE(a == b);
}

struct NoEquality {
  NoEquality() {}
  int x = 0;
};

TEST(TypeTraits, ElementEqualityOfEachKind) {
  const int one = 1, other = 1, two = 2;
  const TypeTraits* plain = internal::ArrayTraits(ZtArray<int>());
  EXPECT_TRUE(plain->IsEqual(&one, &other));
  EXPECT_FALSE(plain->IsEqual(&one, &two));

  Tracked a, b;
  a.value = b.value = 3;
  EXPECT_TRUE(internal::ArrayTraits(ZtArray<Tracked>())->IsEqual(&a, &b));  // operator==

  NoEquality c, d;
  const TypeTraits* bytes = internal::ArrayTraits(ZtArray<NoEquality>());
  EXPECT_TRUE(bytes->IsEqual(&c, &d));
  d.x = 1;
  EXPECT_FALSE(bytes->IsEqual(&c, &d));
}

// Appending n elements one at a time: growing the storage by a fixed step moves every element
// at each growth (quadratic in n); growing by at least the storage's own size moves each one a
// bounded number of times. Class elements count their moves, plain elements larger than the
// step the bytes the heap hands out.
TEST_F(TrackedArray, AppendingOneAtATimeCostsInProportionToTheCount) {
  const auto moves_for = [](int n) {
    Tracked::ResetCounts();
    ZtArray<Tracked> a;
    for (int i = 0; i < n; ++i) EXPECT_EQ(a.Append(Value(i)), Status(kStatusOk));
    EXPECT_EQ(a[n - 1].value, n - 1);
    return Tracked::moves;
  };
  const int at_n = moves_for(2000);
  EXPECT_LE(moves_for(4000), 2 * at_n + at_n / 4) << at_n << " moves for 2000";

  const auto bytes_for = [](int n) {
    test::HeapProbe heap;
    heap.KeepReleased(false);
    ZtArray<Big> a;
    Big b{};
    for (int i = 0; i < n; ++i) EXPECT_EQ(a.Append(b), Status(kStatusOk));
    return heap.total_bytes();
  };
  const std::size_t bytes_at_n = bytes_for(1000);
  EXPECT_LE(bytes_for(2000), 2 * bytes_at_n + bytes_at_n / 4) << bytes_at_n << " bytes for 1000";
}

TEST_F(TrackedArray, RefusedGrowthLeavesEverythingAsItWas) {
  ZtArray<Tracked> a;
  Fill(a, {1, 2, 3, 4, 5, 6, 7, 8});
  const Tracked* data = a.Data();
  const int live = Tracked::Live();
  {
    test::HeapProbe heap;
    heap.FailAll();
    EXPECT_EQ(a.Append(Value(9)), Status(kStatusNoMemory));
    EXPECT_EQ(a.Resize(9, a.Position(0)), Status(kStatusNoMemory));
    EXPECT_EQ(a.count(), 8);
    EXPECT_EQ(a.capacityBytes(), 128);
    EXPECT_EQ(a.Data(), data);
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Tracked::Live(), live);

    // A copy that finds no memory is empty; an assignment reports it and leaves the target
    // as it was.
    ZtArray<Tracked> copy(a);
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(copy.Data(), nullptr);
    ZtArray<Tracked> target;
    EXPECT_EQ(target.AssignRange(a.Position(0), a.Position(8)), Status(kStatusNoMemory));
    EXPECT_EQ(target.count(), 0);
  }
}

TEST(ZtArray, SizesThatDoNotFitAreRefusedBeforeAnyRequest) {
  test::HeapProbe heap;
  heap.FailAbove(1024);
  ZtArray<Big> a;
  EXPECT_EQ(a.Resize(INT32_MAX / 220 + 1, a.Position(0)), Status(kStatusOverflow));
  EXPECT_EQ(heap.requests(), 0u);
  EXPECT_EQ(a.count(), 0);
  ZtArray<uint8_t> bytes(ZtArrayWithGrowth{INT32_MAX});
  EXPECT_EQ(bytes.Resize(1, bytes.Position(0)), Status(kStatusNoMemory));  // 2 GiB refused
  EXPECT_EQ(heap.requests(), 1u);
}

TEST(ZtArray, BadCountsAndPositionsAreInvalidParameters) {
  ZtArray<int> a;
  ZtArray<int> b;
  ASSERT_EQ(a.Append(1), Status(kStatusOk));
  EXPECT_EQ(a.Resize(-1, a.Position(0)), Status(kStatusInvalidParameter));
  EXPECT_EQ(a.Resize(3, a.Position(2)), Status(kStatusInvalidParameter));  // beyond count
  EXPECT_EQ(a.Resize(3, a.Position(-1)), Status(kStatusInvalidParameter));
  EXPECT_EQ(a.Resize(3, b.Position(0)), Status(kStatusInvalidParameter));
  EXPECT_EQ(b.AssignRange(a.Position(1), a.Position(0)), Status(kStatusInvalidParameter));
  EXPECT_EQ(b.AssignRange(a.Position(0), a.Position(2)), Status(kStatusInvalidParameter));
  EXPECT_EQ(b.AssignRange(a.Position(0), b.Position(0)), Status(kStatusInvalidParameter));
  ZtArray<unsigned> other;
  EXPECT_EQ(other.AssignRange(a.Position(0), a.Position(1)), Status(kStatusInvalidParameter));
  EXPECT_EQ(a.count(), 1);
}

// ---- Growth while the heap refuses ----

// A value of each element kind the library gives, told apart by `i`, and what an element
// holds as something a test can compare: every one of them allocates when it is copied.
ZTUString TextValue(int i) {
  ZTUString s;
  s.Format(u"text number %d", i);
  return s;
}
std::u16string Held(const ZTUString& s) { return s.c_str(); }

ZtSecretString SecretValue(int i) {
  ZtSecretString s;
  static_cast<void>(s.Assign(TextValue(i).c_str()));
  return s;
}
// A secret is compared by a digest of its text, so that no failure message shows it.
size_t Held(const ZtSecretString& s) { return std::hash<std::u16string>{}(s.c_str()); }

TZtSID SidValue(int i) {
  const uint8_t sid[12] = {1, 1, 0, 0, 0, 0, 0, 5, static_cast<uint8_t>(i), 0, 0, 0};
  return TZtSID(sid);
}
std::vector<uint8_t> Held(const TZtSID& s) { return {s.sid(), s.sid() + s.length()}; }

ZtBinaryArray BytesValue(int i) {
  ZtBinaryArray b;
  const std::string text = "bytes " + std::to_string(i);
  static_cast<void>(b.AssignBytes(text.data(), static_cast<uint32_t>(text.size())));
  b.SetCursor(2);
  return b;
}
std::vector<uint32_t> Held(const ZtBinaryArray& b) {
  std::vector<uint32_t> held(b.data(), b.data() + b.size());
  held.push_back(b.cursor());
  return held;
}

ZtArray<int> IntsValue(int i) {
  ZtArray<int> a;
  for (int k = 0; k <= i % 5; ++k) static_cast<void>(a.Append(i * 10 + k));
  return a;
}
std::vector<int> Held(const ZtArray<int>& a) { return {a.begin(), a.end()}; }

ZtStringList NamesValue(int i) {
  ZtStringList names;
  for (int k = 0; k <= i % 3; ++k) {
    const ZTUString text = TextValue(i * 10 + k);
    static_cast<void>(names.AppendCopy(&text));
  }
  return names;
}
std::vector<std::u16string> Held(const ZtStringList& names) {
  std::vector<std::u16string> held;
  for (const ZTUString* text : names) held.push_back(text->c_str());
  return held;
}

template <class T>
auto HeldAll(const ZtArray<T>& a) {
  std::vector<decltype(Held(a[0]))> all;
  for (const T& e : a) all.push_back(Held(e));
  return all;
}

// One change of an array under test: the array before it (values 0 to n - 1 in an array
// with room for `room` elements), the change, and the values it leaves.
template <class T>
struct Growth {
  const char* name;
  int n;
  int room;
  std::function<Status(ZtArray<T>&, const T& appended)> change;
  std::vector<int> after;  // indexes into the values before, -1 for the appended value
};

template <class T>
std::vector<Growth<T>> Growths() {
  return {
      {"append to a full array",
       8,
       8,
       [](ZtArray<T>& a, const T& v) { return a.Append(v); },
       {0, 1, 2, 3, 4, 5, 6, 7, -1}},
      {"append one of its own to a full array",
       8,
       8,
       [](ZtArray<T>& a, const T&) { return a.Append(a[3]); },
       {0, 1, 2, 3, 4, 5, 6, 7, 3}},
      {"insert at the front in place",
       5,
       8,
       [](ZtArray<T>& a, const T& v) { return a.Resize(7, a.Position(0), &v); },
       {-1, -1, 0, 1, 2, 3, 4}},
      {"insert one of its own in place",
       2,
       8,
       [](ZtArray<T>& a, const T&) { return a.Resize(3, a.Position(0), &a[1]); },
       {1, 0, 1}},
      {"insert in the middle of a full array",
       8,
       8,
       [](ZtArray<T>& a, const T& v) { return a.Resize(10, a.Position(3), &v); },
       {0, 1, 2, -1, -1, 3, 4, 5, 6, 7}},
  };
}

// Every growth with the heap refusing its k-th request, for each k the growth makes: it
// either succeeds whole or returns kStatusNoMemory with the array exactly as it was, the
// same storage and the same values, and nothing allocated kept.
template <class T>
void ExpectGrowthWholeOrNothing(T (*value)(int)) {
  for (const Growth<T>& g : Growths<T>()) {
    SCOPED_TRACE(g.name);
    for (uint32_t k = 1;; ++k) {
      SCOPED_TRACE("request " + std::to_string(k) + " refused");
      ZtArray<T> a(ZtArrayWithGrowth{g.room * static_cast<int32_t>(sizeof(T))});
      for (int i = 0; i < g.n; ++i) ASSERT_EQ(a.Append(value(i)), Status(kStatusOk));
      ASSERT_EQ(a.capacityBytes(), g.room * static_cast<int32_t>(sizeof(T)));
      const T appended = value(100);
      const auto before = HeldAll(a);
      const T* const data = a.Data();
      test::HeapProbe heap;
      heap.FailRequest(k);
      const Status status = g.change(a, appended);
      if (heap.refusals() == 0) {
        // Every request the growth makes has been refused once: done.
        ASSERT_EQ(status, Status(kStatusOk));
        break;
      }
      if (status.ok()) {
        decltype(HeldAll(a)) expected;
        for (int from : g.after) expected.push_back(from < 0 ? Held(appended) : before[from]);
        EXPECT_EQ(HeldAll(a), expected);
      } else {
        EXPECT_EQ(status, Status(kStatusNoMemory));
        EXPECT_EQ(HeldAll(a), before);
        EXPECT_EQ(a.Data(), data);
        EXPECT_EQ(a.capacityBytes(), g.room * static_cast<int32_t>(sizeof(T)));
        EXPECT_EQ(heap.live_blocks(), 0u);
      }
    }
  }
}

TEST(ZtArrayRefused, GrowthOfLibraryValuesIsWholeOrNothing) {
  {
    SCOPED_TRACE("strings");
    ExpectGrowthWholeOrNothing(&TextValue);
  }
  {
    SCOPED_TRACE("secrets");
    ExpectGrowthWholeOrNothing(&SecretValue);
  }
  {
    SCOPED_TRACE("SIDs");
    ExpectGrowthWholeOrNothing(&SidValue);
  }
  {
    SCOPED_TRACE("byte buffers");
    ExpectGrowthWholeOrNothing(&BytesValue);
  }
  {
    SCOPED_TRACE("arrays");
    ExpectGrowthWholeOrNothing(&IntsValue);
  }
  {
    SCOPED_TRACE("string lists");
    ExpectGrowthWholeOrNothing(&NamesValue);
  }
}

// An element whose default constructor asks the heap, as a rule's with its default texts.
struct DefaultText {
  DefaultText() noexcept { static_cast<void>(text.Assign(u"any")); }
  ZTUString text;
  int mark = 0;
};
bool Whole(const DefaultText& e) { return Held(e.text) == u"any"; }
int MarkOf(const DefaultText& e) { return e.mark; }
void Mark(DefaultText& e, int mark) { e.mark = mark; }

// A map, whose default constructor asks for its buckets; marked by the nodes in bucket 0.
struct MapNode : list_node<MapNode>, HeapAllocated {};
using NodeMap = ZtHashMap<MapNode, int, 64, 0, linked_list<MapNode>, ZtNodeOwnership::kOwnsNodes>;
bool Whole(const NodeMap& m) { return m.BucketCount() == 64; }
int MarkOf(const NodeMap& m) { return m.Count(); }
void Mark(NodeMap& m, int mark) {
  for (int i = 0; i < mark; ++i) {
    MapNode* const node = new (std::nothrow) MapNode;
    ASSERT_NE(node, nullptr);
    m.Bucket(0)->PushBack(node);
  }
}

// Growth by default construction with the heap refusing its k-th request, for each k the
// growth makes. A constructor that met a refusal leaves an element unlike a new one, so a
// growth that met one returns kStatusNoMemory with the array exactly as it was: the same
// storage, the same elements in their places, nothing allocated kept.
template <class T>
void ExpectDefaultGrowthWholeOrNothing() {
  struct Case {
    const char* name;
    int n;
    int room;
    int new_count;
    int at;
  };
  const Case cases[] = {
      {"in place, in the middle", 3, 8, 6, 1},
      {"to new storage, in the middle", 3, 3, 6, 1},
      {"to new storage, at the end", 1, 1, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t k = 1;; ++k) {
      SCOPED_TRACE("request " + std::to_string(k) + " refused");
      ZtArray<T> a(ZtArrayWithGrowth{c.room * static_cast<int32_t>(sizeof(T))});
      ASSERT_EQ(a.Resize(c.n, a.Position(0)), Status(kStatusOk));
      for (int i = 0; i < c.n; ++i) Mark(a[i], i + 1);
      const T* const data = a.Data();
      const auto marks = [&a] {
        std::vector<int> all;
        for (const T& e : a) all.push_back(MarkOf(e));
        return all;
      };
      const std::vector<int> before = marks();
      test::HeapProbe heap;
      heap.FailRequest(k);
      const Status status = a.Resize(c.new_count, a.Position(c.at));
      const bool refused = heap.refusals() != 0;
      heap.FailRequest(0);
      for (const T& e : a) EXPECT_TRUE(Whole(e));
      if (!refused) {
        // Every request the growth makes has been refused once: done.
        ASSERT_EQ(status, Status(kStatusOk));
        std::vector<int> expected = before;
        expected.insert(expected.begin() + c.at, c.new_count - c.n, 0);
        EXPECT_EQ(marks(), expected);
        break;
      }
      EXPECT_EQ(status, Status(kStatusNoMemory));
      EXPECT_EQ(marks(), before);
      EXPECT_EQ(a.Data(), data);
      EXPECT_EQ(a.capacityBytes(), c.room * static_cast<int32_t>(sizeof(T)));
      EXPECT_EQ(heap.live_blocks(), 0u);
    }
  }
}

TEST(ZtArrayRefused, GrowthByDefaultConstructionIsWholeOrNothing) {
  {
    SCOPED_TRACE("default texts");
    ExpectDefaultGrowthWholeOrNothing<DefaultText>();
  }
  {
    SCOPED_TRACE("hash maps");
    ExpectDefaultGrowthWholeOrNothing<NodeMap>();
  }
}

// A copy of an array whose elements cannot all be copied whole is empty, and AssignRange
// says why, leaving the target as it was: an element that dropped what the heap refused is not
// a copy.
TEST(ZtArrayRefused, ACopyWithAnElementLeftIncompleteIsEmpty) {
  ZtArray<ZTUString> source;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(source.Append(TextValue(i)), Status(kStatusOk));
  ZtArray<ZTUString> target;
  ASSERT_EQ(target.Append(TextValue(7)), Status(kStatusOk));
  test::HeapProbe heap;
  heap.FailRequest(3);  // the copies' block, the first string's buffer, then the second's
  EXPECT_EQ(target.AssignRange(source.Position(0), source.Position(3)), Status(kStatusNoMemory));
  ASSERT_EQ(target.count(), 1);
  EXPECT_TRUE(target[0] == TextValue(7));
  heap.FailRequest(2);  // the copy's block, then the first string's buffer
  const ZtArray<ZTUString> copy(source);
  EXPECT_EQ(copy.count(), 0);
  heap.FailRequest(0);
  target = source;
  EXPECT_EQ(HeldAll(target), HeldAll(source));
}

// Relocates the first six of eight elements up by two over themselves, down again, out to
// other storage and back, as growth does.
void RelocateEveryWay(ZtArrayBase& a) {
  const TypeTraits& traits = *internal::ArrayTraits(a);
  const int32_t size = traits.Size();
  ASSERT_EQ(a.count(), 6);
  ASSERT_GE(a.capacityBytes(), 8 * size);
  auto* const data = static_cast<uint8_t*>(a.Data());
  std::vector<uint64_t> other(static_cast<size_t>(6 * size) / 8 + 1);
  auto* const scratch = reinterpret_cast<uint8_t*>(other.data());
  test::HeapProbe heap;
  heap.FailAll();
  traits.MoveRange(data + 2 * size, data, data + 6 * size);
  traits.MoveRange(data, data + 2 * size, data + 8 * size);
  traits.MoveRange(scratch, data, data + 6 * size);
  traits.MoveRange(data, scratch, scratch + 6 * size);
  EXPECT_EQ(heap.requests(), 0u);
}

// Relocating the library's values makes no heap request and keeps each element's own state.
TEST(ZtArrayRefused, LibraryValuesMoveWithoutTheHeap) {
  const auto check = [](auto value) {
    using T = decltype(value(0));
    ZtArray<T> a(ZtArrayWithGrowth{8 * static_cast<int32_t>(sizeof(T))});
    for (int i = 0; i < 6; ++i) ASSERT_EQ(a.Append(value(i)), Status(kStatusOk));
    const auto before = HeldAll(a);
    RelocateEveryWay(a);
    EXPECT_EQ(HeldAll(a), before);
  };
  check(&TextValue);
  check(&SecretValue);
  check(&SidValue);
  check(&BytesValue);
  check(&IntsValue);
  check(&NamesValue);
}

}  // namespace
}  // namespace zt
