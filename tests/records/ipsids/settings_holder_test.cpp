#include "zt/records/ipsids/settings_holder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/heap_probe.h"

namespace zt {
namespace {

// Entries naming the given rule ids, each active by its position (1, 2, ...), so that the
// entry a lookup finds shows.
ZtArray<TSSFWGroupPolicy> StatesOf(const std::vector<uint32_t>& ids) {
  ZtArray<TSSFWGroupPolicy> states;
  EXPECT_EQ(states.Resize(static_cast<int32_t>(ids.size()), states.Position(0)), Status(kStatusOk));
  for (int32_t i = 0; i < states.count(); ++i) {
    states[i].m_rid = ids[static_cast<size_t>(i)];
    states[i].m_bRuleActive = static_cast<uint32_t>(i) + 1;
  }
  return states;
}

// The position + 1 of the entry found for `id`, 0 for none.
template <class Lookup>
uint32_t Found(const Lookup& lookup, uint32_t id) {
  const TSSFWGroupPolicy* state = lookup.Find(id);
  return state == nullptr ? 0 : state->m_bRuleActive;
}

TEST(FirstStateById, FindsTheFirstEntryOfAnIdWithOrWithoutItsIndex) {
  const ZtArray<TSSFWGroupPolicy> states = StatesOf({9, 4, 9, 0, 4, 4, 7, 0xFFFFFFFFu, 9});
  struct Case {
    uint32_t id;
    uint32_t found;  // position + 1 of the entry, 0 for none
  };
  const Case cases[] = {{9, 1}, {4, 2}, {0, 4}, {7, 7}, {0xFFFFFFFFu, 8}, {1, 0}, {8, 0}, {10, 0}};
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "the index refused: entries walked" : "through the index");
    test::HeapProbe heap;
    if (refused) heap.FailAll();
    const FirstStateById<> lookup(states);
    for (const Case& c : cases) EXPECT_EQ(Found(lookup, c.id), c.found) << "id " << c.id;
  }

  const ZtArray<TSSFWGroupPolicy> none;
  const FirstStateById<> empty(none);
  EXPECT_EQ(empty.Find(0), nullptr);
}

// Reads ids and counts the reads.
struct CountingIdReader {
  uint64_t* reads;
  uint32_t operator()(const TSSFWGroupPolicy& state) const noexcept {
    ++*reads;
    return state.m_rid;
  }
};

// Looking up each of n rules among n entries, listed in the reverse order and followed by as
// many ids that no entry names: a walk of the entries per rule reads ids quadratic in n times,
// the sorted index reads each entry's id once.
TEST(FirstStateById, LookingUpEveryRuleReadsTheIdsInProportionToTheCount) {
  const auto reads_for = [](uint32_t n) {
    std::vector<uint32_t> ids;
    for (uint32_t id = n; id != 0; --id) ids.push_back(id);
    const ZtArray<TSSFWGroupPolicy> states = StatesOf(ids);
    uint64_t reads = 0;
    const FirstStateById<CountingIdReader> lookup(states, CountingIdReader{&reads});
    for (uint32_t id = 1; id <= n; ++id) EXPECT_EQ(Found(lookup, id), n - id + 1);
    for (uint32_t id = n + 1; id <= 2 * n; ++id) EXPECT_EQ(lookup.Find(id), nullptr);
    return reads;
  };
  const uint64_t at_n = reads_for(2000);
  EXPECT_LE(reads_for(4000), 2 * at_n + at_n / 4) << at_n << " id reads for 2000";
}

}  // namespace
}  // namespace zt
