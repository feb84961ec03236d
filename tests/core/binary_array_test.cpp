// Byte buffer: growth schedule, limits, attachment, copies, primitive reads.
#include "zt/core/binary_array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/heap_probe.h"
#include "zt/core/guarded.h"

namespace zt {

using internal::kGuardedHeaderSize;

namespace {

std::vector<uint8_t> Bytes(const ZtBinaryArray& b) {
  return b.size() == 0 ? std::vector<uint8_t>{}
                       : std::vector<uint8_t>(b.data(), b.data() + b.size());
}

void Fill(ZtBinaryArray& b, std::initializer_list<uint8_t> bytes) {
  ASSERT_EQ(b.AssignBytes(bytes.begin(), static_cast<uint32_t>(bytes.size())), Status(kStatusOk));
}

struct Snapshot {
  explicit Snapshot(const ZtBinaryArray& b)
      : data(b.data()),
        size(b.size()),
        capacity(b.capacity()),
        cursor(b.cursor()),
        granularity(b.granularity()),
        bytes(Bytes(b)) {}
  bool operator==(const Snapshot&) const = default;
  const uint8_t* data;
  uint32_t size, capacity, cursor, granularity;
  std::vector<uint8_t> bytes;
};

TEST(BinaryArray, GrowthScheduleOneByteAtATime) {
  struct Step {
    uint32_t needed, capacity, granularity;
  };
  const Step steps[] = {{1, 256, 256},         {257, 1024, 1024},    {1025, 2048, 1024},
                        {2049, 4096, 4096},    {4097, 8192, 4096},   {8193, 16384, 16384},
                        {16385, 32768, 16384}, {32769, 65536, 65536}};
  test::HeapProbe heap;
  heap.KeepReleased(false);
  ZtBinaryArray b;
  std::vector<Step> seen;
  for (uint32_t i = 0; i < 65536; ++i) {
    const uint32_t before = b.capacity();
    ASSERT_EQ(b.Grow(1), Status(kStatusOk));
    b.Advance(1);
    if (b.capacity() != before) seen.push_back({b.size(), b.capacity(), b.granularity()});
  }
  ASSERT_EQ(seen.size(), std::size(steps));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(steps[i].needed);
    EXPECT_EQ(seen[i].needed, steps[i].needed);
    EXPECT_EQ(seen[i].capacity, steps[i].capacity);
    EXPECT_EQ(seen[i].granularity, steps[i].granularity);
  }
  EXPECT_EQ(heap.requests(), std::size(steps));
  EXPECT_EQ(heap.live_blocks(), 1u);
}

TEST(BinaryArray, FirstGrowthsAndLargeIncreases) {
  ZtBinaryArray a;
  ASSERT_EQ(a.Grow(0), Status(kStatusOk));
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(a.PtrAt(0), nullptr);
  ASSERT_EQ(a.Grow(256), Status(kStatusOk));
  EXPECT_EQ(a.capacity(), 512u);
  EXPECT_EQ(a.size(), 256u);
  EXPECT_EQ(a.cursor(), 0u);

  ZtBinaryArray b;
  ASSERT_EQ(b.Grow(100), Status(kStatusOk));
  EXPECT_EQ(b.capacity(), 256u);
  ASSERT_EQ(b.Grow(5000), Status(kStatusOk));
  EXPECT_EQ(b.capacity(), 8192u);
  EXPECT_EQ(b.granularity(), 8192u);
  EXPECT_EQ(b.size(), 5100u);
}

TEST(BinaryArray, GrowthKeepsContentAndNewBytesAreZero) {
  ZtBinaryArray b;
  Fill(b, {1, 2, 3});
  b.SetCursor(3);
  ASSERT_EQ(b.Grow(1000), Status(kStatusOk));
  EXPECT_EQ(b.size(), 1003u);
  EXPECT_EQ(b.cursor(), 3u);
  EXPECT_EQ(b.data()[0], 1);
  EXPECT_EQ(b.data()[2], 3);
  for (uint32_t i = 3; i < b.size(); ++i) ASSERT_EQ(b.data()[i], 0) << i;
  EXPECT_EQ(b.capacity() % b.granularity(), 0u);
  EXPECT_GT(b.capacity(), b.size());
}

TEST(BinaryArray, SizeLimitsFailWithoutChange) {
  test::HeapProbe heap;
  ZtBinaryArray b;
  Fill(b, {9});
  const Snapshot before(b);
  const uint32_t requests = heap.requests();
  // The size would pass 32 bits, or the most a block holds.
  for (const uint32_t n : {0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFF8u, ZtBinaryArray::kMaxCapacity}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(b.Grow(n), Status(kStatusOverflow));
    EXPECT_TRUE(Snapshot(b) == before);
  }
  // A reservation past the most a block holds.
  EXPECT_EQ(b.Reserve(0xFFFFFFF8u), Status(kStatusOverflow));
  EXPECT_EQ(b.Reserve(0xFFFFFFFFu), Status(kStatusOverflow));
  EXPECT_TRUE(Snapshot(b) == before);
  EXPECT_EQ(heap.requests(), requests);  // the heap is never asked
}

// The growth rule near 2^31, at a reply of 0xE1000000 bytes and up to the largest channel
// limit (0xF0000000) with a blob's envelope and a window: the capacity never wraps and
// always holds what is needed, up to the most a block holds.
TEST(BinaryArray, GrowthRuleNearTheTopOfThirtyTwoBits) {
  using Growth = internal::BufferGrowth;
  constexpr uint32_t kMax = ZtBinaryArray::kMaxCapacity;
  constexpr uint32_t kPage = 0x1EFF8;  // a reply's further page
  struct Case {
    uint32_t needed, increase, granularity, growth_count;
    Growth next;
  };
  const Case cases[] = {
      // Granularity 256 MiB, as a reply joined page by page reaches it.
      {0x7FFFFFFF, kPage, 0x10000000, 0, {0x80000000, 0x10000000, 1}},
      {0x80000000, kPage, 0x10000000, 0, {0x90000000, 0x10000000, 1}},
      {0x80000001, kPage, 0x10000000, 1, {0x90000000, 0x10000000, 2}},
      {0xE1000000, kPage, 0x10000000, 7, {0xF0000000, 0x10000000, 8}},
      {0xEFFFFFFF, kPage, 0x10000000, 7, {0xF0000000, 0x10000000, 8}},
      {0xF0000000, kPage, 0x10000000, 7, {kMax, 0x10000000, 8}},
      {0xF001F01C, kPage, 0x10000000, 7, {kMax, 0x10000000, 8}},
      {kMax, kPage, 0x10000000, 7, {kMax, 0x10000000, 8}},
      // One increase past 2 GiB: a first reallocation keeps the granularity; a second
      // quadruples it, then doubles it up to 2 GiB and no further.
      {0xE1000000, 0xE1000000, 256, 0, {0xE1000100, 256, 1}},
      {0x90000001, 0x90000000, 256, 1, {kMax, 0x80000000, 0}},
      {0x80000001, 0x80000000, 256, 1, {kMax, 0x80000000, 0}},
      {0x7FFFFFFF, 0x7FFFFF00, 256, 1, {0x80000000, 0x80000000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.needed << " by " << c.increase);
    const Growth next =
        internal::NextBufferGrowth(c.needed, c.increase, c.granularity, c.growth_count);
    EXPECT_EQ(next.capacity, c.next.capacity);
    EXPECT_EQ(next.granularity, c.next.granularity);
    EXPECT_EQ(next.growth_count, c.next.growth_count);
    EXPECT_GE(next.capacity, c.needed);
  }
}

// A reply joined page by page grows by a window and then by a window less its trailer, up to
// the largest channel limit with a blob's envelope and a window: every capacity the rule
// gives on the way holds the content.
TEST(BinaryArray, GrowthServesEverySizeUpToTheLargestLimit) {
  constexpr uint64_t kWindow = 0x1F000;
  constexpr uint64_t kLargest = uint64_t{0xF0000000} + 28 + kWindow;
  internal::BufferGrowth state{0, ZtBinaryArray::kInitialGranularity, 0};
  uint32_t reallocations = 0;
  for (uint64_t needed = kWindow; needed <= kLargest; needed += kWindow - 8) {
    if (needed <= state.capacity) continue;
    const uint32_t increase = needed == kWindow ? kWindow : kWindow - 8;
    state = internal::NextBufferGrowth(static_cast<uint32_t>(needed), increase, state.granularity,
                                       state.growth_count);
    ++reallocations;
    ASSERT_GE(state.capacity, needed) << reallocations;
  }
  EXPECT_EQ(state.capacity, ZtBinaryArray::kMaxCapacity);
}

// One increase past 2 GiB, as the whole of a large request is grown at once, reaches the
// heap (which refuses it here) instead of being refused as too large; so does a reservation.
TEST(BinaryArray, OneIncreasePastTwoGiBAsksTheHeap) {
  ZtBinaryArray b;
  Fill(b, {9});
  const Snapshot before(b);
  for (const uint32_t n :
       {0x80000001u, 0xC0000000u, 0xF001F01Cu, ZtBinaryArray::kMaxCapacity - 1}) {
    SCOPED_TRACE(n);
    for (const bool reserve : {false, true}) {
      test::HeapProbe heap;
      heap.FailAbove(1u << 20);
      EXPECT_EQ(reserve ? b.Reserve(n + 1) : b.Grow(n), Status(kStatusNoMemory));
      EXPECT_EQ(heap.refusals(), 1u);
      EXPECT_GE(heap.largest_request(), uint64_t{n} + 1 + kGuardedHeaderSize);
      EXPECT_TRUE(Snapshot(b) == before);
    }
  }
}

TEST(BinaryArray, NoMemoryLeavesEverythingAsItWas) {
  test::HeapProbe heap;
  ZtBinaryArray b;
  heap.FailRequest(1);
  EXPECT_EQ(b.Grow(1), Status(kStatusNoMemory));
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.capacity(), 0u);
  EXPECT_EQ(b.data(), nullptr);

  Fill(b, {1, 2, 3, 4});
  ASSERT_EQ(b.Grow(300), Status(kStatusOk));
  b.SetCursor(2);
  const Snapshot before(b);
  heap.FailRequest(1);
  EXPECT_EQ(b.Grow(b.capacity()), Status(kStatusNoMemory));
  EXPECT_TRUE(Snapshot(b) == before);
  // The failed request did not advance the growth schedule: the retry is the first
  // reallocation at granularity 1024, not the second (which would quadruple it).
  ASSERT_EQ(b.Grow(b.capacity()), Status(kStatusOk));
  EXPECT_EQ(b.granularity(), 1024u);
  EXPECT_EQ(b.capacity(), 2048u);
}

TEST(BinaryArray, ResetKeepsOrReleasesTheBlock) {
  test::HeapProbe heap;
  ZtBinaryArray b;
  Fill(b, {5, 6, 7});
  b.SetCursor(2);
  const uint8_t* block = b.data();
  b.Reset(false);
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.cursor(), 0u);
  EXPECT_EQ(b.capacity(), 256u);
  EXPECT_EQ(b.PtrAt(0), nullptr);
  const uint32_t requests = heap.requests();
  ASSERT_EQ(b.Grow(2), Status(kStatusOk));
  EXPECT_EQ(heap.requests(), requests);
  EXPECT_EQ(b.data(), block);
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{5, 6}));  // old bytes until overwritten

  b.Reset(true);
  EXPECT_EQ(b.data(), nullptr);
  EXPECT_EQ(b.capacity(), 0u);
  EXPECT_EQ(b.granularity(), 256u);
  EXPECT_EQ(heap.live_blocks(), 0u);
  // The released block carries the release tag and fill.
  const std::vector<uint8_t>& last = heap.released().back();
  ASSERT_EQ(last.size(), 8u + 256u);
  EXPECT_EQ(std::memcmp(last.data() + 4, "ZTdl", 4), 0);
  EXPECT_EQ(last[8], 0xF0);
}

TEST(BinaryArray, AttachedMemoryIsNeverFreedOrMoved) {
  test::HeapProbe heap;
  uint8_t external[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  {
    ZtBinaryArray b;
    Fill(b, {9, 9});
    b.Attach(external, 6);
    EXPECT_TRUE(b.IsAttached());
    EXPECT_EQ(heap.live_blocks(), 0u);  // the owned block went
    EXPECT_EQ(b.size(), 6u);
    EXPECT_EQ(b.capacity(), 6u);
    EXPECT_EQ(b.cursor(), 0u);

    b.Reset(false);
    ASSERT_EQ(b.Grow(4), Status(kStatusOk));  // within its capacity
    EXPECT_EQ(b.data(), external);
    b.SetCursor(3);
    const Snapshot before(b);
    EXPECT_EQ(b.Grow(3), Status(kStatusBadData));
    EXPECT_TRUE(Snapshot(b) == before);
    b.Reset(true);
    EXPECT_EQ(b.data(), external);
    EXPECT_EQ(b.capacity(), 6u);

    // Replacing the content lets the external memory go without touching it.
    Fill(b, {0xAA});
    EXPECT_FALSE(b.IsAttached());
    EXPECT_NE(b.data(), external);
  }
  EXPECT_EQ(heap.live_blocks(), 0u);
  EXPECT_EQ(external[0], 1);
  EXPECT_EQ(external[7], 8);
}

TEST(BinaryArray, CopiesOwnTheirBytesOrShareTheView) {
  test::HeapProbe heap;
  ZtBinaryArray owned;
  Fill(owned, {1, 2, 3, 4, 5});
  owned.SetCursor(4);
  {
    ZtBinaryArray copy(owned);
    EXPECT_NE(copy.data(), owned.data());
    EXPECT_EQ(Bytes(copy), Bytes(owned));
    EXPECT_EQ(copy.cursor(), 4u);
    EXPECT_FALSE(copy.IsAttached());
    EXPECT_EQ(internal::RefCount(copy), 0);
  }

  uint8_t external[16] = {7, 7, 7};
  ZtBinaryArray view;
  view.Attach(external, 16);
  view.Reset(false);
  ASSERT_EQ(view.Grow(3), Status(kStatusOk));
  view.SetCursor(2);
  ZtBinaryArray second;
  Fill(second, {1});
  second = view;
  EXPECT_TRUE(second.IsAttached());
  EXPECT_EQ(second.data(), external);
  EXPECT_EQ(second.size(), 3u);
  EXPECT_EQ(second.capacity(), 16u);
  EXPECT_EQ(second.cursor(), 2u);

  // Back to an owned copy: the view is let go, the bytes copied.
  second.CopyFrom(owned);
  EXPECT_FALSE(second.IsAttached());
  EXPECT_EQ(Bytes(second), Bytes(owned));
  EXPECT_EQ(second.cursor(), 4u);

  // A copy of an empty buffer is empty and owns nothing.
  ZtBinaryArray empty;
  second = empty;
  EXPECT_EQ(second.size(), 0u);
  EXPECT_EQ(second.data(), nullptr);
}

TEST(BinaryArray, CopyFailureLeavesTheTargetEmpty) {
  test::HeapProbe heap;
  ZtBinaryArray source;
  Fill(source, {1, 2, 3});
  ZtBinaryArray target;
  Fill(target, {4, 5});
  heap.FailRequest(1);
  target.CopyFrom(source);
  EXPECT_EQ(target.size(), 0u);
  EXPECT_EQ(target.data(), nullptr);
  EXPECT_EQ(target.cursor(), 0u);

  Fill(target, {4, 5});
  heap.FailRequest(1);
  EXPECT_EQ(target.AssignBytes(source.data(), 3), Status(kStatusNoMemory));
  EXPECT_EQ(target.size(), 0u);
  EXPECT_EQ(target.data(), nullptr);
  EXPECT_EQ(heap.live_blocks(), 1u);  // only the source's block
}

TEST(BinaryArray, AssigningFromItsOwnBytesIsSafe) {
  ZtBinaryArray b;
  Fill(b, {1, 2, 3, 4, 5, 6});
  b.SetCursor(5);
  ZtBinaryArray& alias = b;
  b = alias;
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(b.cursor(), 5u);

  ASSERT_EQ(b.AssignBytes(b.PtrAt(2), 3), Status(kStatusOk));
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{3, 4, 5}));
  EXPECT_EQ(b.cursor(), 0u);

  ASSERT_EQ(b.AssignBytes(nullptr, 0), Status(kStatusOk));
  EXPECT_EQ(b.data(), nullptr);
  EXPECT_EQ(b.capacity(), 0u);
}

// Whether the n bytes at p lie in a block the probe's heap handed out and has not had back.
bool InLiveBlock(const test::HeapProbe& heap, const void* p, size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(p);
  for (const auto& [block, size] : heap.live()) {
    const auto* first = static_cast<const uint8_t*>(block);
    if (bytes >= first && bytes + n <= first + size) return true;
  }
  return false;
}

// A view of a buffer's own bytes, or of another view of them, keeps those bytes: the block
// they lie in stays the buffer's, and nothing is left on released memory.
TEST(BinaryArray, AttachingToItsOwnBytesKeepsThem) {
  test::HeapProbe heap;
  {
    ZtBinaryArray b;
    Fill(b, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    b.SetCursor(7);
    b.Attach(b.data() + 2, 8);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(b.cursor(), 0u);
    EXPECT_FALSE(b.IsAttached());
    EXPECT_TRUE(InLiveBlock(heap, b.data(), b.size()));
    // It still owns the block: growth within it, then past it, keeps the bytes.
    ASSERT_EQ(b.Grow(300), Status(kStatusOk));
    EXPECT_EQ(b.data()[7], 9);

    ZtBinaryArray owner, view;
    Fill(owner, {1, 2, 3, 4, 5});
    owner.SetCursor(1);
    view.Attach(owner.data(), owner.size());
    view.SetCursor(3);
    const uint32_t capacity = owner.capacity();
    owner = view;
    EXPECT_EQ(Bytes(owner), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(owner.cursor(), 3u);
    EXPECT_FALSE(owner.IsAttached());
    EXPECT_EQ(owner.capacity(), capacity);
    EXPECT_TRUE(InLiveBlock(heap, owner.data(), owner.size()));
    EXPECT_TRUE(InLiveBlock(heap, view.data(), view.size()));
    EXPECT_EQ(Bytes(view), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    // A view of part of the block: the assigned buffer holds that part.
    ZtBinaryArray part;
    part.Attach(owner.data() + 1, 3);
    owner = part;
    EXPECT_EQ(Bytes(owner), (std::vector<uint8_t>{2, 3, 4}));
    EXPECT_TRUE(InLiveBlock(heap, owner.data(), owner.size()));
  }
  EXPECT_EQ(heap.live_blocks(), 0u);
}

TEST(BinaryArray, EqualityComparesContentOnly) {
  ZtBinaryArray a, b, empty1, empty2;
  Fill(a, {1, 2, 3});
  Fill(b, {1, 2, 3});
  a.SetCursor(1);
  ASSERT_EQ(b.Grow(300), Status(kStatusOk));
  b.Reset(false);
  ASSERT_EQ(b.Grow(3), Status(kStatusOk));  // same bytes in a larger block
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(empty1 == empty2);
  EXPECT_FALSE(a == empty1);
  b.data()[2] = 9;
  EXPECT_FALSE(a == b);
  uint8_t external[3] = {1, 2, 3};
  empty1.Attach(external, 3);
  EXPECT_TRUE(a == empty1);
}

TEST(BinaryArray, PrimitiveReadsAreLittleEndianAndBounded) {
  ZtBinaryArray b;
  Fill(b, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
  b.SetCursor(1);  // unaligned
  uint32_t u32 = 0;
  ASSERT_EQ(ZtBinaryArray::ReadU32(&b, &u32), Status(kStatusOk));
  EXPECT_EQ(u32, 0x55443322u);
  uint16_t u16 = 0;
  ASSERT_EQ(ZtBinaryArray::ReadU16(&b, &u16), Status(kStatusOk));
  EXPECT_EQ(u16, 0x7766u);
  EXPECT_EQ(b.cursor(), 7u);

  u32 = 0xDEADBEEF;
  b.SetCursor(5);  // 3 bytes left
  EXPECT_EQ(ZtBinaryArray::ReadU32(&b, &u32), Status(kStatusBadData));
  EXPECT_EQ(b.cursor(), 5u);
  EXPECT_EQ(u32, 0xDEADBEEFu);
  b.SetCursor(7);
  EXPECT_EQ(ZtBinaryArray::ReadU16(&b, &u16), Status(kStatusBadData));
  uint8_t u8 = 0;
  ASSERT_EQ(ZtBinaryArray::ReadU8(&b, &u8), Status(kStatusOk));
  EXPECT_EQ(u8, 0x88);
  EXPECT_EQ(ZtBinaryArray::ReadU8(&b, &u8), Status(kStatusBadData));
  EXPECT_EQ(b.Remaining(), 0u);

  // No buffer: nothing read, success.
  EXPECT_EQ(ZtBinaryArray::ReadU32(nullptr, &u32), Status(kStatusOk));
  EXPECT_EQ(u32, 0xDEADBEEFu);
}

// A null destination for a read, or null bytes with a length to copy, is a bad parameter:
// the buffer keeps its block, bytes and cursor. A null destination is refused with no buffer
// as well; no buffer with a destination still reads nothing (above).
TEST(BinaryArray, NullPointersAreRefusedWithNothingChanged) {
  struct Case {
    const char* call;
    Status (*run)(ZtBinaryArray* b);
  };
  const Case cases[] = {
      {"ReadU8", [](ZtBinaryArray* b) { return ZtBinaryArray::ReadU8(b, nullptr); }},
      {"ReadU16", [](ZtBinaryArray* b) { return ZtBinaryArray::ReadU16(b, nullptr); }},
      {"ReadU32", [](ZtBinaryArray* b) { return ZtBinaryArray::ReadU32(b, nullptr); }},
      {"ReadU32 without a buffer",
       [](ZtBinaryArray*) { return ZtBinaryArray::ReadU32(nullptr, nullptr); }},
      {"AssignBytes", [](ZtBinaryArray* b) { return b->AssignBytes(nullptr, 4); }},
      {"AssignBytes of one byte", [](ZtBinaryArray* b) { return b->AssignBytes(nullptr, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    ZtBinaryArray b;
    Fill(b, {1, 2, 3, 4, 5, 6, 7, 8});
    b.SetCursor(2);
    const Snapshot before(b);
    EXPECT_EQ(c.run(&b), Status(kStatusInvalidParameter));
    EXPECT_TRUE(Snapshot(b) == before);
  }
}

// Attaching no bytes with a length is refused as AssignBytes refuses it: an owned buffer, a
// view and a new buffer keep their block, bytes and cursor, and read on from where they were.
// No bytes with no length still empty the buffer.
TEST(BinaryArray, AttachingNoBytesWithALengthChangesNothing) {
  uint8_t external[4] = {7, 8, 9, 10};
  struct Case {
    const char* buffer;
    void (*make)(ZtBinaryArray& b, uint8_t* external);
  };
  const Case cases[] = {
      {"owned",
       [](ZtBinaryArray& b, uint8_t*) {
         Fill(b, {1, 2, 3, 4, 5, 6, 7, 8});
       }},
      {"view", [](ZtBinaryArray& b, uint8_t* external) { b.Attach(external, 4); }},
      {"new", [](ZtBinaryArray&, uint8_t*) {}},
  };
  for (const Case& c : cases) {
    for (const uint32_t length : {64u, 1u, UINT32_MAX}) {
      SCOPED_TRACE(testing::Message() << c.buffer << ", length " << length);
      ZtBinaryArray b;
      c.make(b, external);
      b.SetCursor(2);
      const Snapshot before(b);
      const bool attached = b.IsAttached();
      b.Attach(nullptr, length);
      EXPECT_TRUE(Snapshot(b) == before);
      EXPECT_EQ(b.IsAttached(), attached);
      uint8_t byte = 0;
      const Status read = ZtBinaryArray::ReadU8(&b, &byte);
      if (before.size > 2) {
        EXPECT_EQ(read, Status(kStatusOk));
        EXPECT_EQ(byte, before.bytes[2]);
      } else {
        EXPECT_EQ(read, Status(kStatusBadData));
      }
    }
  }
  ZtBinaryArray b;
  Fill(b, {1, 2, 3});
  b.Attach(nullptr, 0);
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.data(), nullptr);
  EXPECT_EQ(b.capacity(), 0u);
}

TEST(BinaryArray, CursorMovesAreClampedToTheSize) {
  ZtBinaryArray b;
  Fill(b, {1, 2, 3, 4});
  b.SetCursor(9);
  EXPECT_EQ(b.cursor(), 4u);
  b.SetCursor(1);
  b.Advance(2);
  EXPECT_EQ(b.cursor(), 3u);
  b.Advance(0xFFFFFFFFu);  // no wrap
  EXPECT_EQ(b.cursor(), 4u);
  EXPECT_EQ(b.Remaining(), 0u);
}

TEST(BinaryArray, SharedThroughTPtr) {
  test::HeapProbe heap;
  TPtr<ZtBinaryArray> a;
  a = new (std::nothrow) ZtBinaryArray;
  ASSERT_EQ(a->Grow(10), Status(kStatusOk));
  TPtr<ZtBinaryArray> b(a);
  a.Reset();
  EXPECT_EQ(b->size(), 10u);
  b.Reset();
  EXPECT_EQ(heap.live_blocks(), 0u);
}

}  // namespace
}  // namespace zt
