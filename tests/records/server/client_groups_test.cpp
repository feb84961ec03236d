// Client groups: the three initial states of a group item, padding of the IPS rule states on
// copy, the Sdz policy's node data, and construction, reset and reading without the driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/firewall_lists.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/firewall/filter_messages.h"
#include "zt/records/server/client_groups.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;

// An empty string is answered without calling c_str(), so the result does not depend on what that
// returns for one.
std::u16string TextOf(const ZTUString& s) { return s.empty() ? u"" : s.c_str(); }

// IPS rule states with `n` entries, entry i holding one rule state with id i + 1.
ZtArray<ZtArray<TSSFWGroupPolicy>> IpsEntries(int32_t n) {
  ZtArray<ZtArray<TSSFWGroupPolicy>> entries;
  for (int32_t i = 0; i < n; ++i) {
    ZtArray<TSSFWGroupPolicy> entry;
    TSSFWGroupPolicy state;
    state.m_rid = static_cast<uint32_t>(i + 1);
    // ASSERT_EQ needs a function returning void, so a failed append is recorded here and the
    // building goes on.
    EXPECT_EQ(entry.Append(state), Status(kStatusOk));
    EXPECT_EQ(entries.Append(entry), Status(kStatusOk));
  }
  return entries;
}

// Checks both the kept entries and the padding. With filled 3 and total 8, entries 0 to 2 hold one
// state each, with ids 1 to 3, and entries 3 to 7 exist but are empty.
void ExpectIpsEntries(const ZtArray<ZtArray<TSSFWGroupPolicy>>& entries, int32_t filled,
                      int32_t total, const char* what) {
  // Stops before the loop when the count is off, since the loop indexes up to `total` without a
  // bounds check.
  ASSERT_EQ(entries.count(), total) << what;
  for (int32_t i = 0; i < total; ++i) {
    const ZtArray<TSSFWGroupPolicy>& entry = entries.begin()[i];
    if (i < filled) {
      ASSERT_EQ(entry.count(), 1) << what << " entry " << i;
      EXPECT_EQ(entry.begin()->m_rid, static_cast<uint32_t>(i + 1)) << what;
    } else {
      EXPECT_EQ(entry.count(), 0) << what << " entry " << i;
    }
  }
}

// Sets each value that ExpectDefaultNodeData looks at to something other than its default. `code`
// marks the one list item, so a test can tell which node data a copy came from.
void PutSomethingInEveryNodeData(ZtCommonDmnNodeData& data, const char16_t* code) {
  data.siemParams.priority.inherit = 0;
  data.siemParams.inspectObject = 1;
  ZtNsdSiemPriorityDmnNodeDataItem item;
  EXPECT_EQ(item.nsdCode.Assign(code), Status(kStatusOk));
  EXPECT_EQ(data.siemParams.priority.list.AppendCopy(&item), Status(kStatusOk));
}

void ExpectDefaultNodeData(const ZtCommonDmnNodeData& data, const char* what) {
  EXPECT_EQ(data.siemParams.priority.inherit, 1) << what;
  EXPECT_EQ(data.siemParams.priority.list.count(), 0u) << what;
  EXPECT_EQ(data.siemParams.inspectObject, 0) << what;
}

// Construction gives eight empty entries, a reset by type name gives none, and a copy pads its
// source up to eight. Code that indexes the entries therefore cannot assume eight after a reset.
TEST(ClientGroups, ConstructedResetAndCopiedItemsDifferInTheirIpsEntries) {
  SimulatedDriver driver;
  struct Case {
    int32_t source_entries;
    int32_t filled;
    int32_t total;
  };
  // The total is the larger of the source count and 8: three entries gain five empty ones, while
  // ten stay ten and are not cut.
  const Case cases[] = {{0, 0, 8}, {3, 3, 8}, {8, 8, 8}, {10, 10, 10}};

  TSSClientGroupsListItem windows;
  ExpectIpsEntries(windows.ztIpsGroupPolicy, 0, 8, "windows constructed");
  // The same item that had eight entries when constructed now has none, because the registered
  // default is an empty array.
  ASSERT_EQ(test::Reset(windows), Status(kStatusOk));
  EXPECT_EQ(windows.ztIpsGroupPolicy.count(), 0);
  for (const Case& c : cases) {
    windows.ztIpsGroupPolicy = IpsEntries(c.source_entries);
    // The target already holds its eight constructed entries, so the assignment must replace them
    // rather than add to them; with ten in the source it also has to grow.
    TSSClientGroupsListItem target;
    target = windows;
    ExpectIpsEntries(target.ztIpsGroupPolicy, c.filled, c.total, "windows copy");
    // The copy constructor has to pad just as the assignment does.
    const TSSClientGroupsListItem constructed_copy(windows);
    ExpectIpsEntries(constructed_copy.ztIpsGroupPolicy, c.filled, c.total, "windows copy ctor");
  }

  SSClientGroupsListItem combined;
  ExpectIpsEntries(combined.ztIpsGroupPolicy, 0, 8, "combined constructed");
  ASSERT_EQ(test::Reset(combined), Status(kStatusOk));
  EXPECT_EQ(combined.ztIpsGroupPolicy.count(), 0);
  for (const Case& c : cases) {
    combined.ztIpsGroupPolicy = IpsEntries(c.source_entries);
    SSClientGroupsListItem target;
    target = combined;
    ExpectIpsEntries(target.ztIpsGroupPolicy, c.filled, c.total, "combined copy");
  }

  // A list element read from a stream is constructed, then read: members the stream lacks
  // keep the registered defaults, so the entries go.
  TSSGroupsList list;
  TSSClientGroupsListItem named;
  ASSERT_EQ(named.name.Assign(u"accounting"), Status(kStatusOk));
  ASSERT_EQ(list.groups.AppendCopy(&named), Status(kStatusOk));
  ExpectIpsEntries(list.groups.GetAt(0)->ztIpsGroupPolicy, 0, 8, "appended copy");
  TSSGroupsList back;
  ASSERT_EQ(test::Read(test::Write(list), back), Status(kStatusOk));
  ASSERT_EQ(back.groups.count(), 1u);
  EXPECT_EQ(TextOf(back.groups.GetAt(0)->name), u"accounting");

  // The simulated driver has been in place since before the first item was constructed, so this
  // covers every step above.
  EXPECT_TRUE(driver.Calls().empty());
}

TEST(ClientGroups, NoItemAsksTheDriver) {
  SimulatedDriver driver;
  // The driver is given a filter list to answer with, so a query would have something to bring
  // back; the filter counts and the call log would both show it.
  CTL_FW_OUT_FILTERS current;
  ASSERT_EQ(current.m_Filters.Append(test::Filter(u"driver-mail")), Status(kStatusOk));
  ASSERT_EQ(driver.SetAnswer<CTL_FW_GET_FILTERS>(current), Status(kStatusOk));

  TSSClientGroupsListItem windows;
  SSClientGroupsListItem combined;
  // A filter of the item's own makes the counts of zero below prove that SetDefaults removed
  // something.
  ASSERT_EQ(windows.m_fwFilters.m_Filters.Append(test::Filter(u"mine")), Status(kStatusOk));
  ASSERT_EQ(combined.m_fwFilters.m_Filters.Append(test::Filter(u"mine")), Status(kStatusOk));
  windows.SetDefaults();
  combined.SetDefaults();
  EXPECT_EQ(windows.m_fwFilters.m_Filters.count(), 0);
  EXPECT_EQ(combined.m_fwFilters.m_Filters.count(), 0);
  ASSERT_EQ(test::Reset(windows), Status(kStatusOk));
  ASSERT_EQ(test::Reset(combined), Status(kStatusOk));
  EXPECT_EQ(windows.m_fwFilters.m_Filters.count(), 0);
  EXPECT_EQ(internal::RefCount(windows.m_fwFilters).load(), 0);

  // Copying into a list, writing and reading construct further items, and these must not query the
  // driver either.
  TSSGroupsList windows_list;
  SSGroupsList combined_list;
  ASSERT_EQ(windows_list.groups.AppendCopy(&windows), Status(kStatusOk));
  ASSERT_EQ(combined_list.groups.AppendCopy(&combined), Status(kStatusOk));
  TSSGroupsList windows_back;
  SSGroupsList combined_back;
  ASSERT_EQ(test::Read(test::Write(windows_list), windows_back), Status(kStatusOk));
  ASSERT_EQ(test::Read(test::Write(combined_list), combined_back), Status(kStatusOk));
  // A record without members makes each member take its default, one more path that could reach
  // for the driver.
  ASSERT_EQ(test::Read(test::EmptyRecord("TSSClientGroupsListItem"), windows), Status(kStatusOk));

  EXPECT_TRUE(driver.Calls().empty());
}

TEST(ClientGroups, SdzPolicyCopiesTravelWithTheirNodeData) {
  SdzPolicy source;
  ASSERT_EQ(source.grpName.Assign(u"sdz"), Status(kStatusOk));
  // One element in the middle of each array is set, to be looked up again after the copies and the
  // round trip.
  source.plc[20] = 7;
  source.mask[20] = 1;
  PutSomethingInEveryNodeData(source.commonData, u"E1");

  SdzPolicy target;
  target = source;
  EXPECT_EQ(TextOf(target.grpName), u"sdz");
  EXPECT_EQ(target.plc[20], 7u);
  EXPECT_EQ(target.mask[20], 1);
  EXPECT_EQ(target.commonData.siemParams.priority.inherit, 0);
  EXPECT_EQ(target.commonData.siemParams.inspectObject, 1);
  ASSERT_EQ(target.commonData.siemParams.priority.list.count(), 1u);
  EXPECT_EQ(TextOf(target.commonData.siemParams.priority.list.GetAt(0)->nsdCode), u"E1");

  // Assigning the policy to itself must leave the name in place and the list at one item, neither
  // cleared nor doubled.
  const SdzPolicy& same = target;
  target = same;
  EXPECT_EQ(TextOf(target.grpName), u"sdz");
  EXPECT_EQ(target.commonData.siemParams.priority.list.count(), 1u);

  // A group copied into a list keeps its policy's node data.
  SdzClientGroup group;
  ASSERT_EQ(group.name.Assign(u"g"), Status(kStatusOk));
  group.plc = source;
  SdzClientGroupListForDisk list;
  ASSERT_EQ(list.groups.AppendCopy(&group), Status(kStatusOk));
  // Checked before the round trip as well, so a loss in the list's copy is told apart from a loss
  // in writing or reading.
  EXPECT_EQ(list.groups.GetAt(0)->plc.commonData.siemParams.inspectObject, 1);
  SdzClientGroupListForDisk back;
  ASSERT_EQ(test::Read(test::Write(list), back), Status(kStatusOk));
  ASSERT_EQ(back.groups.count(), 1u);
  EXPECT_EQ(back.groups.GetAt(0)->plc.commonData.siemParams.inspectObject, 1);
  EXPECT_EQ(back.groups.GetAt(0)->plc.plc[20], 7u);

  // The combined item's copy takes the policy's node data and its own Sdz node data apart.
  SSClientGroupsListItem item;
  item.plc = source;
  // The codes E1 and S1 differ, so a copy that mixed up the two sets of node data would fail on
  // the text even though both lists hold one item.
  PutSomethingInEveryNodeData(item.sdzCommonData, u"S1");
  SSClientGroupsListItem copy;
  copy = item;
  ASSERT_EQ(copy.plc.commonData.siemParams.priority.list.count(), 1u);
  EXPECT_EQ(TextOf(copy.plc.commonData.siemParams.priority.list.GetAt(0)->nsdCode), u"E1");
  ASSERT_EQ(copy.sdzCommonData.siemParams.priority.list.count(), 1u);
  EXPECT_EQ(TextOf(copy.sdzCommonData.siemParams.priority.list.GetAt(0)->nsdCode), u"S1");

  // A stream without the policy gives it its default, node data included.
  ASSERT_EQ(test::Read(test::EmptyRecord("SdzClientGroup"), group), Status(kStatusOk));
  EXPECT_TRUE(group.plc.grpName.empty());
  EXPECT_EQ(group.plc.plc[20], 0u);
  EXPECT_EQ(group.plc.mask[20], 0);
  ExpectDefaultNodeData(group.plc.commonData, "sdz group read without plc");
}

// SetDefaults is a partial reset: it clears settings, rule states and the item's own three sets of
// node data, but keeps the names, `rename`, the masked policy and the whole of `plc`.
TEST(ClientGroups, CombinedResetLeavesNamesPoliciesAndRename) {
  SSClientGroupsListItem item;
  ASSERT_EQ(item.name.Assign(u"sales"), Status(kStatusOk));
  ASSERT_EQ(item.parentGroup.Assign(u"root"), Status(kStatusOk));
  ASSERT_EQ(item.rename.Assign(u"sales-2"), Status(kStatusOk));
  ASSERT_EQ(item.plc.grpName.Assign(u"sdz"), Status(kStatusOk));
  auto* mask = reinterpret_cast<unsigned char*>(&item.maskedPolicy.MaskPolicy);
  // A byte pattern over the whole mask lets the checks at the end look at its first and last byte
  // without knowing its fields.
  std::memset(mask, 0x11, sizeof(item.maskedPolicy.MaskPolicy));
  item.uid = 9;
  item.blockedextRedefined = 1;
  TSSFWGroupPolicy state;
  ASSERT_EQ(item.m_fwWebRules.ztRuleGroupPolicy.Append(state), Status(kStatusOk));
  ASSERT_EQ(item.ztFWGroupPolicy.Append(state), Status(kStatusOk));
  PutSomethingInEveryNodeData(item.winCommonData, u"W");
  PutSomethingInEveryNodeData(item.linCommonData, u"L");
  PutSomethingInEveryNodeData(item.sdzCommonData, u"S");
  // This set belongs to the policy, so unlike the three before it, it must survive the reset.
  PutSomethingInEveryNodeData(item.plc.commonData, u"P");

  item.SetDefaults();
  EXPECT_EQ(item.uid, 0u);
  EXPECT_EQ(item.blockedextRedefined, 0u);
  EXPECT_EQ(item.m_fwWebRules.ztRuleGroupPolicy.count(), 0);
  EXPECT_EQ(item.ztFWGroupPolicy.count(), 0);
  // SetDefaults returns to the constructed state of eight empty entries, whereas the reset by type
  // name leaves zero.
  ExpectIpsEntries(item.ztIpsGroupPolicy, 0, 8, "combined reset");
  ExpectDefaultNodeData(item.winCommonData, "win");
  ExpectDefaultNodeData(item.linCommonData, "lin");
  ExpectDefaultNodeData(item.sdzCommonData, "sdz");
  EXPECT_EQ(TextOf(item.name), u"sales");
  EXPECT_EQ(TextOf(item.parentGroup), u"root");
  EXPECT_EQ(TextOf(item.rename), u"sales-2");
  EXPECT_EQ(TextOf(item.plc.grpName), u"sdz");
  // The policy's node data still has its item, which shows that SetDefaults does not reach into
  // `plc`.
  EXPECT_EQ(item.plc.commonData.siemParams.priority.list.count(), 1u);
  EXPECT_EQ(mask[0], 0x11);
  EXPECT_EQ(mask[sizeof(item.maskedPolicy.MaskPolicy) - 1], 0x11);
}

}  // namespace
}  // namespace zt
