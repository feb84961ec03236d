#include "zt/core/read_budget.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "zt/core/binary_array.h"
#include "zt/core/status.h"
#include "zt/platform/alloc.h"

namespace zt {
namespace {

// The heap block one read takes, and what the budget is charged for it.
constexpr std::size_t kBlock = 1000;
constexpr uint64_t kCost = platform::HeapCharge(kBlock);

// A read that takes one block of the heap, as the library's reads run.
Status ReadOneBlock() {
  const ZtBinaryArray in;
  return internal::BudgetedRead(&in, [] {
    void* const block = internal::HeapAllocate(kBlock);
    if (block == nullptr) return Status(kStatusNoMemory);
    internal::HeapRelease(block, kBlock);
    return Status(kStatusOk);
  });
}

// How many reads of one block in a row go through, up to `most`.
int ReadsThrough(int most) {
  int reads = 0;
  while (reads < most && ReadOneBlock().ok()) ++reads;
  return reads;
}

// Three limits, as sessions that each hold one make them, ended in every order: the limits
// still standing go on bounding the reads, each to what it has left, and each is charged
// what the reads take. Made with 10, 4 and 7 reads' worth, one read taken under all three,
// they have 9, 3 and 6 left.
TEST(ReadLimit, LimitsEndedInAnyOrderLeaveTheOthersBoundingTheReads) {
  struct Case {
    int ends[3];   // the limits by the order they were made (0 first), in the order they end
    int reads[2];  // the reads that go through after each of the first two ends
  };
  const Case cases[] = {
      {{2, 1, 0}, {3, 6}},  // the last made ends first, each time
      {{2, 0, 1}, {3, 0}},  // the last, then the first
      {{1, 2, 0}, {6, 3}},  // the middle one, then the last
      {{1, 0, 2}, {6, 0}},  // the middle one, then the first
      {{0, 1, 2}, {3, 3}},  // the first made ends first, each time
      {{0, 2, 1}, {3, 0}},  // the first, then the last
  };
  constexpr uint64_t kMade[3] = {10, 4, 7};  // reads' worth
  constexpr int kMost = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "ended " << c.ends[0] << ", " << c.ends[1] << ", " << c.ends[2]);
    std::unique_ptr<ReadLimit> limits[3];
    for (int i = 0; i < 3; ++i) limits[i] = std::make_unique<ReadLimit>(kMade[i] * kCost);
    ASSERT_EQ(ReadOneBlock(), Status(kStatusOk));
    for (int k = 0; k < 2; ++k) {
      limits[c.ends[k]].reset();
      EXPECT_EQ(ReadsThrough(kMost), c.reads[k]) << "after " << k + 1 << " ended";
    }
    limits[c.ends[2]].reset();
    // None stands: each read has the default budget.
    EXPECT_EQ(ReadsThrough(kMost), kMost);
  }
}

// Code a read runs (an element's constructor, say) may end a limit the read stands under, or
// make one: the read is charged to the limits made before it began that still stand when it
// ends. Made with 10 and 4 reads' worth, the outer and the inner limit have 9 and 3 left once
// one read is charged to both; a limit made during the read (2 reads' worth) is not charged.
TEST(ReadLimit, LimitsEndedOrMadeByTheReadItselfLeaveTheChargeWithThoseStanding) {
  enum class During { kEndInner, kEndOuter, kEndBoth, kMakeOne };
  struct Case {
    const char* what;
    During during;
    int reads;  // the reads that go through afterwards
  };
  const Case cases[] = {
      {"the inner limit ends", During::kEndInner, 9},
      {"the outer limit ends", During::kEndOuter, 3},
      {"both limits end", During::kEndBoth, 20},
      {"a third limit is made", During::kMakeOne, 2},
  };
  constexpr int kMost = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto outer = std::make_unique<ReadLimit>(10 * kCost);
    auto inner = std::make_unique<ReadLimit>(4 * kCost);
    std::unique_ptr<ReadLimit> made;
    const ZtBinaryArray in;
    const Status status = internal::BudgetedRead(&in, [&] {
      void* const block = internal::HeapAllocate(kBlock);
      if (block == nullptr) return Status(kStatusNoMemory);
      internal::HeapRelease(block, kBlock);
      switch (c.during) {
        case During::kEndInner:
          inner.reset();
          break;
        case During::kEndOuter:
          outer.reset();
          break;
        case During::kEndBoth:
          inner.reset();
          outer.reset();
          break;
        case During::kMakeOne:
          made = std::make_unique<ReadLimit>(2 * kCost);
          break;
      }
      return Status(kStatusOk);
    });
    EXPECT_EQ(status, Status(kStatusOk));
    EXPECT_EQ(ReadsThrough(kMost), c.reads);
  }
}

// A limit belongs to the thread that made it: ended on another thread, it would be taken out
// of a chain it is not in. A build with assertions stops there.
TEST(ReadLimitDeathTest, EndingALimitOnAnotherThreadStopsABuildWithAssertions) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto limit = std::make_unique<ReadLimit>(kCost);
        std::thread([&] { limit.reset(); }).join();
      },
      "");
#endif
}

}  // namespace
}  // namespace zt
