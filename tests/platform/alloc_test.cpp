// The allocation hook: what a cap charges for a request and which refusals it reports.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>

#include "support/heap_probe.h"
#include "zt/platform/alloc.h"

namespace zt::platform {

using internal::HeapAllocate;
using internal::HeapCap;
using internal::HeapRelease;

namespace {

// A request no heap could meet is charged all a cap can hold, never a wrapped small charge.
static_assert(HeapCharge(SIZE_MAX) == UINT64_MAX);
static_assert(HeapCharge(SIZE_MAX - 100) == UINT64_MAX);
static_assert(HeapCharge(SIZE_MAX - 8192) > (uint64_t{1} << 63));

// A cap is charged what the process heap really takes for a request (the chunk: its usable
// bytes and the heap's size word), not the bytes asked for.
TEST(HeapCap, ChargesWhatTheProcessHeapTakes) {
  if (!test::kGlibcHeap) GTEST_SKIP() << "the process heap is not glibc's malloc";
  for (const std::size_t size : {0, 1, 8, 16, 24, 25, 40, 41, 1000, 65536, 131040}) {
    SCOPED_TRACE(size);
    HeapCap cap(1 << 20);
    void* block = HeapAllocate(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ((1u << 20) - cap.left(), malloc_usable_size(block) + 8);
    HeapRelease(block, size);
  }
  // A block mapped on its own takes whole pages and two size words; one the arena serves
  // takes less.
  {
    HeapCap large(4 << 20);
    void* block = HeapAllocate(1 << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ((4u << 20) - large.left(), (1u << 20) + 4096);
    EXPECT_GE((4u << 20) - large.left(), malloc_usable_size(block) + 16);
    HeapRelease(block, 1 << 20);
  }
  // Three one-byte requests do not fit 64 bytes: each takes a 32-byte chunk.
  HeapCap cap(64);
  void* a = HeapAllocate(1);
  void* b = HeapAllocate(1);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_FALSE(cap.exceeded());
  EXPECT_EQ(HeapAllocate(1), nullptr);
  EXPECT_TRUE(cap.exceeded());
  HeapRelease(a, 1);
  HeapRelease(b, 1);
}

// A cap set up under another is charged against the outer one, but reports only what was
// refused while it stood; the outer one reports every refusal since it was set up.
TEST(HeapCap, ANestedCapReportsOnlyTheRefusalsMadeWhileItStands) {
  HeapCap outer(64);
  {
    HeapCap first(1 << 20);
    EXPECT_EQ(HeapAllocate(100), nullptr);
    EXPECT_TRUE(first.exceeded());
  }
  HeapCap second(1 << 20);
  void* block = HeapAllocate(1);
  EXPECT_NE(block, nullptr);
  EXPECT_FALSE(second.exceeded());
  EXPECT_EQ(second.left(), 32u);
  EXPECT_TRUE(outer.exceeded());
  HeapRelease(block, 1);
}

// A heap missing a function is not installed: the heap in place keeps every request, and
// putting back what SetHeap returned changes nothing. Installed, the next request would
// call through null.
TEST(Heap, AHeapWithoutAFunctionIsIgnored) {
  test::HeapProbe probe;  // the heap in place
  const auto allocate = [](std::size_t, void*) -> void* { return nullptr; };
  const auto release = [](void*, std::size_t, void*) {};
  const Heap incomplete[] = {{nullptr, release, nullptr}, {allocate, nullptr, nullptr}, {}};
  for (const Heap& heap : incomplete) {
    const Heap in_place = SetHeap(heap);
    EXPECT_EQ(in_place.context, &probe);
    void* block = HeapAllocate(16);
    EXPECT_NE(block, nullptr);
    HeapRelease(block, 16);
    EXPECT_EQ(SetHeap(in_place).context, &probe);
  }
  EXPECT_EQ(probe.requests(), 3u);
  EXPECT_EQ(probe.live_blocks(), 0u);
}

}  // namespace
}  // namespace zt::platform
