// The event-log policy and the security-policy aggregate: missing member policies against
// present empty ones, and resets that release what the member policies hold.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/policy/security_policy.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::Read;
using test::Struct;
using test::Text;
using test::TopLevel;

// Gives every checked field a value that differs from its default, so each reset has something to
// undo.
void DirtyEventLog(TZtEventLogPolicy& e) {
  e.eventLogEnum[0].onFlag = 1;
  e.eventLogEnum[32].onFlag = 1;
  e.periodMin = 5;
  e.periodSyslog = 6;
  ASSERT_EQ(e.syslogAddr.Assign(u"10.0.0.7"), Status(kStatusOk));
  e.dwSyslogPort = 9999;
}

void ExpectEventLogDefaults(const TZtEventLogPolicy& e) {
  // The braces copy the flag into a temporary, because the expectation takes references and a
  // packed member cannot be bound to one.
  for (const TZtEventLogEnum& flag : e.eventLogEnum) EXPECT_EQ(BOOL{flag.onFlag}, 0);
  EXPECT_EQ(e.periodMin, 0u);
  EXPECT_EQ(e.periodSyslog, 0u);
  EXPECT_TRUE(e.syslogAddr.empty());
  // Not zero like the rest: 514 is the standard syslog port, so clearing the object's memory would
  // not give correct defaults.
  EXPECT_EQ(e.dwSyslogPort, 514u);
}

// Construction, SetDefaults and reading a record without members must all end in the same state.
TEST(EventLogPolicy, EveryResetGivesNoFlagsNoAddressAndPort514) {
  ExpectEventLogDefaults(TZtEventLogPolicy{});
  TZtEventLogPolicy reset;
  DirtyEventLog(reset);
  reset.SetDefaults();
  ExpectEventLogDefaults(reset);
  TZtEventLogPolicy read;
  // The address and port start out filled, so the read must replace them and not just leave
  // missing members alone.
  DirtyEventLog(read);
  ASSERT_EQ(Read(TopLevel("TZtEventLogPolicy", Struct({})), &read, "TZtEventLogPolicy"),
            Status(kStatusOk));
  ExpectEventLogDefaults(read);
}

TEST(EventLogPolicy, ACopyWithoutMemoryForTheAddressStillCopiesTheRest) {
  TZtEventLogPolicy source;
  DirtyEventLog(source);
  TZtEventLogPolicy copy(source);
  EXPECT_EQ(Text(copy.syslogAddr), u"10.0.0.7");
  EXPECT_EQ(BOOL{copy.eventLogEnum[32].onFlag}, 1);
  TZtEventLogPolicy& same = copy;
  // Self-assignment must not drop the address before copying it from the same object.
  copy = same;
  EXPECT_EQ(Text(copy.syslogAddr), u"10.0.0.7");

  TZtEventLogPolicy target;
  {
    test::HeapProbe heap;
    // Allocations fail only inside this scope, so the source, made earlier, is intact and the
    // checks afterwards can allocate again.
    heap.FailAll();
    target = source;
  }
  // The assignment reports no failure; the empty address is the only trace, and the fields that
  // need no memory are still copied.
  EXPECT_TRUE(target.syslogAddr.empty());
  EXPECT_EQ(target.dwSyslogPort, 9999u);
  EXPECT_EQ(target.periodSyslog, 6u);
  EXPECT_EQ(BOOL{target.eventLogEnum[0].onFlag}, 1);
}

// A security policy whose only member entry is the empty record of `member`.
Bytes WithEmptyMember(const char* member, const char* declared) {
  // The key comes from the member's name and declared type, so both must match the registration or
  // the entry would not be found.
  return TopLevel("TZtSecurityPolicy", Struct({test::Entry(MemberKey(member, declared), Bytes{})}));
}

// Each case has at most one member policy present, so the expected columns show that its defaults
// do not spread to the others. An empty clear entry gives count 1 and the erase pattern, while the
// logon range stays 0, not 42.
TEST(SecurityPolicy, AMissingMemberPolicyIsConstructedAPresentEmptyOneTakesItsRegisteredDefaults) {
  struct Case {
    const char* name;
    Bytes stream;
    uint32_t clCount;
    uint32_t clEraseSequence;
    uint32_t maxPwValidRange;
    WireBool auditLogon;
  };
  const Case cases[] = {
      {"no members", TopLevel("TZtSecurityPolicy", Struct({})), 0, 0, 0, 0},
      {"empty clear", WithEmptyMember("clear", "TZtClearingPolicy"), 1, 0xFFC639AA, 0, 0},
      {"empty logon", WithEmptyMember("logon", "TZtLogonPolicy"), 0, 0, 42, 0},
      {"empty audit", WithEmptyMember("audit", "TZtAuditPolicy"), 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto policy = std::make_unique<TZtSecurityPolicy>();
    // The sevens match no expected value, so a member the read leaves untouched fails in every
    // case.
    policy->clear.clCount = 7;
    policy->clear.clEraseSequence = 7;
    policy->logon.maxPwValidRange = 7;
    policy->audit.logon = 7;
    ASSERT_EQ(Read(c.stream, policy.get(), "TZtSecurityPolicy"), Status(kStatusOk));
    EXPECT_EQ(DWORD{policy->clear.clCount}, c.clCount);  // packed members by value
    EXPECT_EQ(DWORD{policy->clear.clEraseSequence}, c.clEraseSequence);
    EXPECT_EQ(DWORD{policy->logon.maxPwValidRange}, c.maxPwValidRange);
    EXPECT_EQ(policy->audit.logon, c.auditLogon);
    // These two hold in all the cases, even where audit or eventLog is missing, so construction
    // alone must already provide them.
    EXPECT_EQ(policy->audit.AuditClearing, 1);
    EXPECT_EQ(policy->eventLog.dwSyslogPort, 514u);
  }
}

// A filter that counts its own destruction.
struct ObservedFilter : ZTFW_AuditFilter {
  explicit ObservedFilter(int* gone) : gone_(gone) {}
  // The virtual destructor runs when the last reference goes, which makes the moment of release
  // visible to the test.
  ~ObservedFilter() override { ++*gone_; }
  // The counter must outlive the filter. The tests declare it before the policy, so it is
  // destroyed later.
  int* gone_;
};

TEST(SecurityPolicy, AResetReleasesWhatTheMemberPoliciesHoldAndKeepsPort514) {
  int gone = 0;
  auto policy = std::make_unique<TZtSecurityPolicy>();
  TZtAuditPolicy& audit = policy->audit;
  // The policy's pointer takes charge of the filter, so the test never deletes it.
  audit.FWAuditPolicy.pPacketAuditFilter = new (std::nothrow) ObservedFilter(&gone);
  audit.FWAuditPolicy.pConnectsAuditFilter = new (std::nothrow) ObservedFilter(&gone);
  // The policy's own back-page stamp serves as a ready value to copy; only the list's count
  // matters afterwards.
  ASSERT_EQ(audit.StampData.stampElements.AppendCopy(&audit.StampData.stampBackPage),
            Status(kStatusOk));
  TZtMandatMark mark;
  mark.id = 3;
  ASSERT_EQ(mark.name.Assign(u"secret"), Status(kStatusOk));
  ASSERT_EQ(policy->mandatMarks.marks.AppendCopy(&mark), Status(kStatusOk));
  policy->mandatMarks.maxId = 3;
  ZTUString server;
  ASSERT_EQ(server.Assign(u"ss1"), Status(kStatusOk));
  ASSERT_EQ(policy->logon.secDomain.secServersList.AppendCopy(&server), Status(kStatusOk));
  DirtyEventLog(policy->eventLog);
  policy->resFilesCopiesCounter = 4;
  // A nonzero pattern across the whole key shows whether the reset clears every byte of it.
  std::memset(policy->ztSecDataKey.bytes, 0x6B, sizeof(TZtKey));
  std::memset(policy->net.idKey.bytes, 0x6B, sizeof(TZtKey));
  policy->integr.bIsDelta = 1;

  ASSERT_EQ(ResetToDefaults(policy.get()), Status(kStatusOk));
  // Both filters must be gone while the policy still exists, so the reset releases them and does
  // not wait for destruction.
  EXPECT_EQ(gone, 2);
  EXPECT_EQ(audit.FWAuditPolicy.pPacketAuditFilter.get(), nullptr);
  EXPECT_EQ(audit.StampData.stampElements.count(), 0u);
  EXPECT_EQ(policy->mandatMarks.marks.count(), 0u);
  EXPECT_EQ(policy->mandatMarks.maxId, 0u);
  EXPECT_EQ(policy->logon.secDomain.secServersList.count(), 0u);
  ExpectEventLogDefaults(policy->eventLog);
  EXPECT_EQ(policy->resFilesCopiesCounter, 0u);
  EXPECT_EQ(Bytes(policy->ztSecDataKey.bytes, policy->ztSecDataKey.bytes + sizeof(TZtKey)),
            Bytes(sizeof(TZtKey), 0));
  EXPECT_TRUE(Bytes(policy->net.idKey.bytes, policy->net.idKey.bytes + sizeof(TZtKey)) ==
              Bytes(sizeof(TZtKey), 0));
  // The integrity policy's copy leaves the target's delta switch alone.
  EXPECT_EQ(policy->integr.bIsDelta, 1);
}

TEST(SecurityPolicy, CopiesShareAuditFiltersAndTheDataKeyIsWipedWhenThePolicyGoes) {
  int gone = 0;
  auto source = std::make_unique<TZtSecurityPolicy>();
  source->audit.FWAuditPolicy.pPacketAuditFilter = new (std::nothrow) ObservedFilter(&gone);
  {
    const auto copy = std::make_unique<TZtSecurityPolicy>(*source);
    // Equal addresses show that the copy refers to the same filter object.
    EXPECT_EQ(copy->audit.FWAuditPolicy.pPacketAuditFilter.get(),
              source->audit.FWAuditPolicy.pPacketAuditFilter.get());
    // One reference belongs to the source and one to the copy.
    EXPECT_EQ(internal::RefCount(*source->audit.FWAuditPolicy.pPacketAuditFilter).load(), 2);
  }
  // The copy has gone, but the source still holds its reference, so the filter must remain.
  EXPECT_EQ(gone, 0);
  // This drops the last reference, and the count reaches 1, not 2: the shared filter is destroyed
  // once.
  source.reset();
  EXPECT_EQ(gone, 1);

  // Storage and object are created separately, so the destructor can run while the memory stays
  // allocated for inspection.
  auto* storage = static_cast<unsigned char*>(::operator new(sizeof(TZtSecurityPolicy)));
  auto* held = ::new (storage) TZtSecurityPolicy();
  std::memset(held->ztSecDataKey.bytes, 0x6B, sizeof(TZtKey));
  // Worked out while the policy is alive, so that afterwards the key can be found through the raw
  // storage alone.
  const auto offset =
      static_cast<size_t>(reinterpret_cast<unsigned char*>(&held->ztSecDataKey) - storage);
  // Runs the destructor without freeing the block. The check must come before the operator delete
  // below, which gives up the memory.
  held->~TZtSecurityPolicy();
  EXPECT_EQ(Bytes(storage + offset, storage + offset + sizeof(TZtKey)), Bytes(sizeof(TZtKey), 0));
  ::operator delete(storage);
}

}  // namespace
}  // namespace zt
