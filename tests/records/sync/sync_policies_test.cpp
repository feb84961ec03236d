#include <gtest/gtest.h>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/sync/sync_policies.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Read;
using test::Reset;
using test::Stream;
using test::Write;

// Every policy the stream lacks takes its constructed value; the ones it carries are kept.
TEST(SyncPolicies, MissingPoliciesTakeTheirConstructedValues) {
  ZtSyncPolicies changed;
  changed.audit.AuditClearing = 0;
  changed.clearing.clCount = 7;
  changed.integrity.checkFsOnBoot = 1;
  changed.firewall.m_bIsZtFwOn = 0;
  changed.EventLogPolicy.dwSyslogPort = 600;
  changed.logon.maxErrorCount = 5;

  const ZtSyncPolicies constructed;
  ZtSyncPolicies reset = changed;
  ASSERT_EQ(Reset(reset), Status(kStatusOk));
  EXPECT_EQ(Write(reset), Write(constructed));
  EXPECT_EQ(reset.EventLogPolicy.dwSyslogPort, 514u);
  EXPECT_EQ(reset.audit.AuditClearing, 1);
  EXPECT_EQ(uint32_t{reset.clearing.clCount}, 0u);  // packed: read by value
  EXPECT_EQ(reset.firewall.m_bIsZtFwOn, 1);

  // Only the clearing policy travels: the others come back constructed.
  ZtSyncPolicies partial = changed;
  ASSERT_EQ(Read(Stream<ZtSyncPolicies>(
                     test::EntryOf(Write(changed), MemberKey("clearing", "TZtClearingPolicy"))),
                 partial),
            Status(kStatusOk));
  EXPECT_EQ(uint32_t{partial.clearing.clCount}, 7u);
  EXPECT_EQ(partial.EventLogPolicy.dwSyslogPort, 514u);
  EXPECT_EQ(partial.integrity.checkFsOnBoot, 0);
  EXPECT_EQ(uint32_t{partial.logon.maxErrorCount}, 0u);

  ZtSyncPolicies back;
  ASSERT_EQ(Read(Write(changed), back), Status(kStatusOk));
  EXPECT_EQ(Write(back), Write(changed));
}

}  // namespace
}  // namespace zt
