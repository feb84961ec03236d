/*
 * Checks that memory which held secret text is overwritten before it returns to the heap. A heap
 * probe keeps the contents of released blocks, and Overwritten looks for the fill byte in
 * everything after the block header. The tests reach that state through replacement and through a
 * copy that runs out of memory; WipeBytes is checked directly on a plain array.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/guarded.h"
#include "core/secret.h"
#include "support/heap_probe.h"

namespace zt {
namespace {

// Whether a released block (header included) was overwritten whole.
bool Overwritten(const std::vector<uint8_t>& block) {
  // The size test comes first because all_of is true for an empty range, so a header-only block
  // would otherwise pass.
  return block.size() > kGuardedHeaderSize &&
         std::all_of(block.begin() + kGuardedHeaderSize, block.end(),
                     [](uint8_t b) { return b == kGuardedFill; });
}

TEST(SecretText, EveryReplacementReleasesTheOldBufferOverwritten) {
  ZtSecretText secret;
  ASSERT_EQ(secret.Assign(u"first-secret-text"), Status(kStatusOk));
  struct Step {
    const char* what;
    Status (*run)(ZtSecretText&);
  };
  const Step steps[] = {
      {"a shorter text", [](ZtSecretText& s) { return s.Assign(u"ab"); }},
      {"a counted text", [](ZtSecretText& s) { return s.Assign(u"xyz", 4); }},
      {"a copy",
       [](ZtSecretText& s) {
         ZtSecretText other;
         ZT_TRY(other.Assign(u"q"));
         return s.Assign(other);
       }},
      {"an empty copy", [](ZtSecretText& s) { return s.Assign(ZtSecretText{}); }},
      {"an odd length fails and empties",
       [](ZtSecretText& s) {
         // The expected failure becomes kStatusOk because the loop asserts success for each step.
         const Status status = s.Assign(u"abc", 3);
         return status == Status(kStatusInvalidParameter) ? Status(kStatusOk) : status;
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_EQ(secret.Assign(u"first-secret-text"), Status(kStatusOk));
    // Created after the long text is stored, so the first block released is the one that held it.
    test::HeapProbe heap;
    ASSERT_EQ(step.run(secret), Status(kStatusOk));
    ASSERT_FALSE(heap.released().empty());
    EXPECT_TRUE(Overwritten(heap.released().front()));
    // 17 characters and a terminator make 18 UTF-16 units, 36 bytes.
    EXPECT_GE(heap.released().front().size(), kGuardedHeaderSize + 36);  // the old text's block
  }
  EXPECT_TRUE(secret.empty());

  // Wipe releases; assigning to itself keeps the text.
  ASSERT_EQ(secret.Assign(u"pin"), Status(kStatusOk));
  EXPECT_EQ(secret.Assign(secret), Status(kStatusOk));
  EXPECT_EQ(secret, ZtSecretText(secret));
  // The length is in bytes without the terminator: 3 units of 2.
  EXPECT_EQ(secret.length(), 6u);
  secret.Wipe();
  EXPECT_TRUE(secret.empty());
}

TEST(SecretText, FailedCopyLeavesItEmpty) {
  ZtSecretText source;
  ASSERT_EQ(source.Assign(u"new"), Status(kStatusOk));
  ZtSecretText target;
  ASSERT_EQ(target.Assign(u"old"), Status(kStatusOk));
  test::HeapProbe heap;
  heap.FailAll();
  EXPECT_EQ(target.Assign(source), Status(kStatusNoMemory));
  EXPECT_TRUE(target.empty());
  ASSERT_EQ(heap.released().size(), 1u);
  EXPECT_TRUE(Overwritten(heap.released().front()));
}

TEST(WipeBytes, ZeroesTheField) {
  char16_t field[8];
  std::fill(std::begin(field), std::end(field), u'#');
  // Clears 14 of 16 bytes; the last unit stays '#' to show that nothing past the given size is
  // written.
  WipeBytes(field, sizeof(field) - 2);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(field[i], 0) << i;
  EXPECT_EQ(field[7], u'#');
}

}  // namespace
}  // namespace zt
