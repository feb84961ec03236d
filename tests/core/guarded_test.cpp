/*
 * Checks the byte layout of guarded blocks, from allocation through release to refused sizes, and
 * then which status codes count as success.
 */
#include "zt/core/guarded.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/heap_probe.h"

namespace zt {

using internal::GuardedAlloc;
using internal::GuardedAllocBytes;
using internal::GuardedFree;
using internal::GuardedSize;

namespace {

TEST(GuardedBlock, FreshBlockIsZeroedBehindSizeAndLiveTag) {
  uint8_t* p = nullptr;
  ASSERT_EQ(GuardedAlloc(5, &p), Status(kStatusOk));
  uint32_t size;
  // The header is the eight bytes before the pointer: size at p - 8, tag at p - 4.
  std::memcpy(&size, p - 8, 4);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(std::memcmp(p - 4, "ZTal", 4), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(GuardedSize(p), 5u);
  GuardedFree(p);
}

TEST(GuardedBlock, ReleaseWritesTheReleaseTagAndFill) {
  test::HeapProbe heap;
  uint8_t* p = nullptr;
  ASSERT_EQ(GuardedAlloc(3, &p), Status(kStatusOk));
  p[0] = 1;
  GuardedFree(p);
  ASSERT_EQ(heap.released().size(), 1u);
  // The size survives release as little-endian 3, while the fill covers all three payload bytes,
  // including the 1 written above.
  const std::vector<uint8_t> expected = {3, 0, 0, 0, 'Z', 'T', 'd', 'l', 0xF0, 0xF0, 0xF0};
  EXPECT_EQ(heap.released()[0], expected);
  GuardedFree(nullptr);
  EXPECT_EQ(heap.released().size(), 1u);
}

TEST(GuardedBlock, SizeLimitsAndRefusal) {
  test::HeapProbe heap;
  void* p = nullptr;
  // Adding the 8 header bytes would wrap 32 bits to 0; 0xFFFFFFF7 gives 0xFFFFFFFF, which still
  // fits and reaches the heap.
  EXPECT_EQ(GuardedAllocBytes(0xFFFFFFF8u, &p), Status(kStatusOverflow));
  EXPECT_EQ(heap.requests(), 0u);  // the heap is not asked
  heap.FailRequest(1);
  EXPECT_EQ(GuardedAllocBytes(0xFFFFFFF7u, &p), Status(kStatusNoMemory));
  EXPECT_EQ(heap.requests(), 1u);
  EXPECT_EQ(p, nullptr);
}

TEST(StatusCode, SignRuleDecidesSuccess) {
  EXPECT_TRUE(Status(0x60000002).ok());
  // A timeout passes ok(), so callers must compare the code to notice one.
  EXPECT_TRUE(Status(kStatusTimeout).ok());
  EXPECT_FALSE(Status(0x80000005).ok());
  EXPECT_FALSE(Status(kStatusBadData).ok());
}

}  // namespace
}  // namespace zt
