// Group policies: a constructed policy set against its registered defaults, masked-policy
// copies, and the nested rule-state arrays of a group's IPS part.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/sync/group_policy.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;

// Each test gets its own probe; by TearDown the policies and arrays local to the test are gone, so
// nested strings and inner arrays must have been released with them.
class GroupPolicy : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

// Construction and ResetToDefaults give different firewall parts: 0, 0 and no protocols against 1,
// 1 and the single protocol "*". Code that treats the two as interchangeable would switch the
// firewall.
TEST_F(GroupPolicy, ConstructedHasTheFirewallOffWhileItsDefaultsHaveItOn) {
  TSSGroupPolicy constructed;
  EXPECT_EQ(constructed.firewall.m_bIsZtFwOn, 0);
  EXPECT_EQ(constructed.firewall.m_DefaultAllow, 0);
  EXPECT_EQ(constructed.firewall.m_DrvProtocols.count(), 0u);

  TSSGroupPolicy read;
  // Nonzero beforehand, so the zeros checked in the loop must come from the reset.
  read.logon.maxPwValidRange = 9;
  read.clearing.clCount = 3;
  ASSERT_EQ(ResetToDefaults(&read), Status(kStatusOk));
  EXPECT_EQ(read.firewall.m_bIsZtFwOn, 1);
  EXPECT_EQ(read.firewall.m_DefaultAllow, 1);
  ASSERT_EQ(read.firewall.m_DrvProtocols.count(), 1u);
  EXPECT_EQ(std::u16string_view(read.firewall.m_DrvProtocols[0].c_str()), u"*");

  // Everything but the firewall part agrees: logon cleared (not its own defaults), clearing
  // all zero, the event log's port 514.
  for (const TSSGroupPolicy* p : {&constructed, &read}) {
    const uint32_t max_range = p->logon.maxPwValidRange;  // packed: read by value
    EXPECT_EQ(max_range, 0u);
    EXPECT_TRUE(test::IsZero(&p->clearing, sizeof(p->clearing)));
    EXPECT_EQ(p->EventLogPolicy.dwSyslogPort, 514u);
  }
}

// Here the reset leaves the nested firewall off, as constructed, whereas resetting a
// TSSGroupPolicy by itself turns it on. The member's defaults as part of the masked policy are
// therefore not those of the bare record.
TEST_F(GroupPolicy, MaskedPolicyIsNewAlikeAndCopiesDeeply) {
  TSSEditMaskedPolicy fresh;
  EXPECT_TRUE(test::IsZero(&fresh.MaskPolicy, sizeof(fresh.MaskPolicy)));
  TSSEditMaskedPolicy read;
  read.MaskPolicy.EventLogPolicy = ZTPolicyInheritance{1};
  read.Policy.firewall.m_bIsZtFwOn = 1;
  ASSERT_EQ(ResetToDefaults(&read), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&read.MaskPolicy, sizeof(read.MaskPolicy)));
  EXPECT_EQ(read.Policy.firewall.m_bIsZtFwOn, 0);

  TSSEditMaskedPolicy source;
  // High indexes with different values, so that a copy which stops early or mixes up the arrays
  // fails the memcmp below.
  source.MaskPolicy.integrity.integrSignType[18] = ZTPolicyInheritance{7};
  source.MaskPolicy.ips.m_UpdateArr[4] = ZTPolicyInheritance{6};
  source.MaskPolicy.EventLogPolicy = ZTPolicyInheritance{2};
  ASSERT_EQ(source.Policy.EventLogPolicy.syslogAddr.Assign(u"10.0.0.1"), Status(kStatusOk));
  source.Policy.audit.logon = 1;

  TSSEditMaskedPolicy copy;
  copy = source;
  const TSSEditMaskedPolicy& alias = copy;
  copy = alias;
  EXPECT_EQ(std::memcmp(&copy.MaskPolicy, &source.MaskPolicy, sizeof(source.MaskPolicy)), 0);
  EXPECT_EQ(std::u16string_view(copy.Policy.EventLogPolicy.syslogAddr.c_str()), u"10.0.0.1");
  // The address must differ as well as the text match: a shared buffer would be released twice
  // when both policies are destroyed.
  EXPECT_NE(copy.Policy.EventLogPolicy.syslogAddr.c_str(),
            source.Policy.EventLogPolicy.syslogAddr.c_str());
  EXPECT_EQ(copy.Policy.audit.logon, 1);
}

TEST_F(GroupPolicy, NestedRuleStateArraysKeepTheirEmptyInnerArrays) {
  ZtSyncGrpIpsPolicies sent;
  ASSERT_EQ(sent.grpName.Assign(u"g"), Status(kStatusOk));
  // Empty arrays stand first, in the middle and last. If they were dropped on the way, two arrays
  // would come back instead of five and the filled ones would move to indexes 0 and 1.
  const uint32_t sizes[] = {0, 2, 0, 1, 0};
  for (const uint32_t n : sizes) {
    ZtArray<TSSFWGroupPolicy> inner;
    for (uint32_t i = 0; i < n; ++i) {
      TSSFWGroupPolicy state;
      // The id records the size of its array: size 2 gives 200 and 201, size 1 gives 100, so
      // elements that land in the wrong inner array are noticed.
      state.m_rid = 100 * n + i;
      state.m_bInherited = 1;
      ASSERT_EQ(inner.Append(state), Status(kStatusOk));
    }
    // The local array dies at the end of this pass, so the outer array must hold elements of its
    // own by the time it is written.
    ASSERT_EQ(sent.IpsPolicies.Append(inner), Status(kStatusOk));
  }
  const Bytes written = test::Write(&sent, "ZtSyncGrpIpsPolicies");
  ASSERT_FALSE(written.empty());

  ZtSyncGrpIpsPolicies back;
  ASSERT_EQ(test::Read(written, &back, "ZtSyncGrpIpsPolicies"), Status(kStatusOk));
  ASSERT_EQ(back.IpsPolicies.count(), 5u);
  for (uint32_t k = 0; k < 5; ++k) {
    const ZtArray<TSSFWGroupPolicy>& inner = back.IpsPolicies[static_cast<int32_t>(k)];
    // Fatal, because the loop below indexes up to the expected size and would run past a shorter
    // array.
    ASSERT_EQ(inner.count(), sizes[k]) << "inner array " << k;
    for (uint32_t i = 0; i < sizes[k]; ++i) {
      EXPECT_EQ(inner[static_cast<int32_t>(i)].m_rid, 100 * sizes[k] + i);
      EXPECT_EQ(inner[static_cast<int32_t>(i)].m_bInherited, 1u);
    }
  }
}

}  // namespace
}  // namespace zt
