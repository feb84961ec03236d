// Traffic records: the rule-cache entry's defaults, the current-traffic entries read in part,
// per-name counters as list nodes and array slots, and the statistics snapshot.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/firewall/traffic_records.h"
#include "zt/records/sync/firewall_statistics.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::U32;
using test::Words;

class TrafficRecords : public ::testing::Test {
 protected:
  // The lists, arrays and records of a test are gone by now, so a nonzero count means that one of
  // them leaked a block.
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

// Sixteen consecutive byte values starting at the seed, wrapping past 255. Nearby seeds overlap
// but still differ in every position, so two seeds never give equal counters.
ZtFwStaisticData Counters(uint8_t seed) {
  ZtFwStaisticData d;
  for (uint8_t i = 0; i < 16; ++i) d.bytes[i] = static_cast<uint8_t>(seed + i);
  return d;
}

// The caller owns the entry until it links it into a list or deletes it. Seed 5 gives Day the
// bytes 5 to 20 and Total 105 to 120; Week and Month stay as constructed.
ZtFwNameStatistic* NewEntry(const char16_t* name, uint8_t seed) {
  auto* e = new (std::nothrow) ZtFwNameStatistic;
  EXPECT_EQ(e->Name.Assign(name), Status(kStatusOk));
  e->Day = Counters(seed);
  e->Total = Counters(static_cast<uint8_t>(seed + 100));
  return e;
}

TEST_F(TrafficRecords, AnEmptyRuleCacheEntryIsCheckedMatchedAllowedAndPermitted) {
  ZtFwRuleCacheItem item;
  // Clears the ones set by the constructor, so the four flags checked below must have been written
  // by the read.
  std::memset(static_cast<void*>(&item), 0, sizeof(item));
  // The opposite case: a nonzero value that the read has to bring back to 0.
  item.RuleId = 3;
  ASSERT_EQ(test::Read(TopLevel("ZtFwRuleCacheItem", Struct({})), &item, "ZtFwRuleCacheItem"),
            Status(kStatusOk));
  EXPECT_EQ(item.bRulesChecked, 1);
  EXPECT_EQ(item.bRulesMatched, 1);
  EXPECT_EQ(item.bAllowedTime, 1);
  EXPECT_EQ(item.bPermit, 1);
  EXPECT_EQ(uint32_t{item.RuleId}, 0u);
  EXPECT_EQ(int64_t{item.expirationTime.QuadPart}, 0);
}

TEST_F(TrafficRecords, CurrentTrafficTakesTheEntriesTheStreamHolds) {
  // Ten pairs of words, 80 bytes: entry 0 is {1, 1000} and entry 9 is {10, 1009}.
  Bytes ten;
  for (uint32_t i = 0; i < 10; ++i) ten = ten + Words({i + 1, 1000 + i});
  struct Case {
    const char* what;
    Bytes data;
    Status status;
  };
  // The second case has 83 bytes, which is no whole number of 8-byte entries, and the read fails
  // instead of dropping the odd 3 bytes.
  const Case cases[] = {
      {"ten entries", ten, kStatusOk},
      {"ten entries and a broken one", ten + Bytes{1, 2, 3}, kStatusBadData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTL_OUT_FW_GET_CURRENT_TRAFFIC traffic;
    // The filler makes untouched memory visible: entries 10 to 59 can only be zero afterwards if
    // the read cleared them.
    std::memset(static_cast<void*>(&traffic), 0xEE, sizeof(traffic));
    const Status status =
        test::Read(TopLevel("CTL_OUT_FW_GET_CURRENT_TRAFFIC",
                            Struct({Member("Data", "ZtFwStaisticCurrentData", c.data)})),
                   &traffic, "CTL_OUT_FW_GET_CURRENT_TRAFFIC");
    EXPECT_EQ(status, c.status);
    // What a failed read leaves in the array is not checked.
    if (status.failed()) continue;
    for (uint32_t i = 0; i < 10; ++i) {
      EXPECT_EQ(traffic.Data[i].first, i + 1);
      EXPECT_EQ(traffic.Data[i].second, 1000 + i);
    }
    EXPECT_TRUE(test::IsZero(&traffic.Data[10], 50 * sizeof(ZtFwStaisticCurrentData)));
  }
}

TEST_F(TrafficRecords, ANameEntryKeepsItsPlaceWhenAssignedAndACopyHasNone) {
  linked_list<ZtFwNameStatistic, 0> list;
  ZtFwNameStatistic* a = NewEntry(u"a", 1);
  ZtFwNameStatistic* b = NewEntry(u"b", 2);
  ZtFwNameStatistic* c = NewEntry(u"c", 3);
  // The list owns its nodes from here on. Nothing below deletes them, so the zero count at
  // teardown depends on the list doing it.
  list.PushBack(a);
  list.PushBack(b);
  list.PushBack(c);

  ZtFwNameStatistic source;
  ASSERT_EQ(source.Name.Assign(u"svchost"), Status(kStatusOk));
  source.Week = Counters(40);
  *b = source;
  EXPECT_EQ(b->owner(), &list);
  EXPECT_EQ(b->prev(), static_cast<list_node_base*>(a));
  EXPECT_EQ(b->next(), static_cast<list_node_base*>(c));
  EXPECT_EQ(std::u16string_view(b->Name.c_str()), u"svchost");
  EXPECT_EQ(b->Week, Counters(40));
  // Was Counters(2) before; the default value of the source replaced it, so the assignment doesn't
  // merge.
  EXPECT_EQ(b->Day, ZtFwStaisticData{});

  // A copy starts outside any list. With the original's links it would claim a place that belongs
  // to another node.
  const ZtFwNameStatistic copy(*b);
  EXPECT_EQ(copy.owner(), nullptr);
  EXPECT_EQ(copy.prev(), nullptr);
  EXPECT_EQ(std::u16string_view(copy.Name.c_str()), u"svchost");

  // Its record carries the name and the four counters only.
  const Bytes z(16, 0);
  const ZtFwStaisticData week = Counters(40);
  // The expected bytes hold no trace of the links, although b is still in the list when it is
  // written. The name travels as 16-bit characters with a closing zero, 16 bytes for seven
  // letters.
  EXPECT_EQ(
      test::Write(b, "ZtFwNameStatistic"),
      TopLevel("ZtFwNameStatistic",
               Struct({Member("Name", "ZTUString",
                              Bytes{'s', 0, 'v', 0, 'c', 0, 'h', 0, 'o', 0, 's', 0, 't', 0, 0, 0}),
                       Member("Day", "ZtFwStaisticData", z),
                       Member("Week", "ZtFwStaisticData", Bytes(week.bytes, week.bytes + 16)),
                       Member("Month", "ZtFwStaisticData", z),
                       Member("Total", "ZtFwStaisticData", z)})));
}

TEST_F(TrafficRecords, ASnapshotAssignedTakesTheSourcesArraysWhole) {
  TZtNetFwSaveStatistic source;
  source.Total.Month = Counters(7);
  for (const char16_t* name : {u"p1", u"p2", u"p3"}) {
    ZtFwNameStatistic* e = NewEntry(name, 5);
    // Append stores a copy, which is why the entry can be deleted right away.
    ASSERT_EQ(source.Process.Statistic.Append(*e), Status(kStatusOk));
    delete e;
  }
  TZtNetFwSaveStatistic target;
  ZtFwNameStatistic* old = NewEntry(u"old", 9);
  // Five old entries against three new ones, and one in Users against none: the assignment must
  // shrink one array and empty the other.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(target.Process.Statistic.Append(*old), Status(kStatusOk));
  ASSERT_EQ(target.Users.Statistic.Append(*old), Status(kStatusOk));
  delete old;

  target = source;
  EXPECT_EQ(target.Total.Month, Counters(7));
  ASSERT_EQ(target.Process.Statistic.count(), 3);
  EXPECT_EQ(std::u16string_view(target.Process.Statistic[2].Name.c_str()), u"p3");
  // An array slot uses the same type as a list node but belongs to no list.
  EXPECT_EQ(target.Process.Statistic[2].owner(), nullptr);
  EXPECT_EQ(target.Users.Statistic.count(), 0);
}

TEST_F(TrafficRecords, ADomainNodeDefaultsToItsComponentAndObjectType) {
  ZtDmnNodeInfo node;
  EXPECT_EQ(node.source, TSSComponent{1});
  EXPECT_EQ(node.type, TSSOperationObjectType{4});
  // Moves both fields off their defaults, so the values after the reset can't be left over from
  // construction.
  node.source = TSSComponent{0};
  node.type = TSSOperationObjectType{0};
  ASSERT_EQ(ResetToDefaults(&node), Status(kStatusOk));
  EXPECT_EQ(node.source, TSSComponent{1});
  EXPECT_EQ(node.type, TSSOperationObjectType{4});
}

}  // namespace
}  // namespace zt
