// The audit policy: its two sets of defaults, partial journal-size records, and the shared
// firewall audit filters it counts and releases.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/policy/audit_policy.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::Member;
using test::Read;
using test::ResetOrRead;
using test::Struct;
using test::TopLevel;
using test::U32;

// Copies the limits into a vector so that they can be compared in one step. The order matters to
// callers that index it: m_Print is at index 2.
std::vector<DWORD> Limits(const TZtMaxCountsRecordsInJournal& l) {
  return {l.m_Account, l.m_Access,  l.m_Print,      l.m_Policy,     l.m_Process,    l.m_Logon,
          l.m_Connect, l.m_Packets, l.m_IPSOSEvent, l.m_IPSTraffic, l.m_IPSApplCtrl};
}
const std::vector<DWORD> kDefaultLimits(11, 20000);

// A filter that counts its own destruction.
struct ObservedFilter : ZTFW_AuditFilter {
  // The counter is held by pointer and raised in the destructor, so it must outlive every holder
  // of the filter.
  explicit ObservedFilter(int* gone) : gone_(gone) {}
  // Overrides a virtual destructor, so it also runs when the last TPtr deletes the filter through
  // its base type.
  ~ObservedFilter() override { ++*gone_; }
  int* gone_;
};

TZtStamp Stamp(uint32_t flag) {
  TZtStamp s;
  s.flag = flag;
  return s;
}

// Ties a switch to its two defaults: the one set by the constructor and SetDefaults, and the one
// registered for resets and reads. The pointer to member lets one loop set or check the whole
// table.
struct Switch {
  const char* name;
  WireBool TZtAuditPolicy::*member;
  WireBool constructed;
  WireBool registered;
};
// Seven rows have 0 and 1, the switches in which the two sets of defaults disagree: logon, access,
// policy, account, auditStartStopProces, secAuditStartStopZT and secAuditStartStopAdm. In the
// other rows both columns are equal. A change to either set of defaults has to be made here too.
const Switch kSwitches[] = {
    {"logon", &TZtAuditPolicy::logon, 0, 1},
    {"access", &TZtAuditPolicy::access, 0, 1},
    {"policy", &TZtAuditPolicy::policy, 0, 1},
    {"account", &TZtAuditPolicy::account, 0, 1},
    {"print", &TZtAuditPolicy::print, 0, 0},
    {"auditStartStopProces", &TZtAuditPolicy::auditStartStopProces, 0, 1},
    {"wrongPwOn", &TZtAuditPolicy::wrongPwOn, 0, 0},
    {"accessAuditWinErrors", &TZtAuditPolicy::accessAuditWinErrors, 0, 0},
    {"secAuditStartStopZT", &TZtAuditPolicy::secAuditStartStopZT, 0, 1},
    {"secAuditStartStopAdm", &TZtAuditPolicy::secAuditStartStopAdm, 0, 1},
    {"auditAccProcSysUsers", &TZtAuditPolicy::auditAccProcSysUsers, 0, 0},
    {"addStamp", &TZtAuditPolicy::addStamp, 0, 0},
    {"makePrintShadowCopy", &TZtAuditPolicy::makePrintShadowCopy, 0, 0},
    {"AuditHwCtrl", &TZtAuditPolicy::AuditHwCtrl, 0, 0},
    {"AuditClearing", &TZtAuditPolicy::AuditClearing, 1, 1},
    {"remoteLogonAttempts", &TZtAuditPolicy::remoteLogonAttempts, 0, 0},
    {"bIsDelta", &TZtAuditPolicy::bIsDelta, 0, 0},
    {"bIPSOSEvent", &TZtAuditPolicy::bIPSOSEvent, 1, 1},
    {"bIPSTraffic", &TZtAuditPolicy::bIPSTraffic, 1, 1},
    {"bFWTraffic", &TZtAuditPolicy::bFWTraffic, 1, 1},
    {"bIPSApplCtrl", &TZtAuditPolicy::bIPSApplCtrl, 1, 1},
    {"useZemtarCardClock", &TZtAuditPolicy::useZemtarCardClock, 0, 0},
};

// Other values everywhere, two stamps and both filters.
void Dirty(TZtAuditPolicy& p, int* gone) {
  // 0x5A is neither 0 nor 1, so a switch that a reset misses cannot pass for a default.
  for (const Switch& s : kSwitches) p.*s.member = 0x5A;
  p.mandLevelsCanPrint = p.mandLevelsAddShtamp = 3;
  p.StampData.gostStamp = 1;
  // The two stamps are copied from stampBackPage before it gets flag 9 below, so they carry its
  // earlier contents.
  ASSERT_EQ(p.StampData.stampElements.AppendCopy(&p.StampData.stampBackPage), Status(kStatusOk));
  ASSERT_EQ(p.StampData.stampElements.AppendCopy(&p.StampData.stampBackPage), Status(kStatusOk));
  p.StampData.stampBackPage = Stamp(9);
  p.FWAuditPolicy.DebugLogFirewall = 1;
  // Each filter adds 1 to the same counter when deleted, so a policy that gives up both brings it
  // to 2.
  p.FWAuditPolicy.pPacketAuditFilter = new (std::nothrow) ObservedFilter(gone);
  p.FWAuditPolicy.pConnectsAuditFilter = new (std::nothrow) ObservedFilter(gone);
  p.MaxCountsRecordsInJournals.m_Print = 7;
  p.MaxCountsRecordsInJournals.m_IPSApplCtrl = 7;
  p.periodicalJournalPack = 9;
}

// Checks a whole policy against one column of the switch table. The members checked after the loop
// have the same default in both sets, so they do not depend on registered.
void ExpectDefaults(const TZtAuditPolicy& p, bool registered) {
  for (const Switch& s : kSwitches) {
    EXPECT_EQ(p.*s.member, registered ? s.registered : s.constructed) << s.name;
  }
  EXPECT_EQ(p.mandLevelsCanPrint, 0xFFu);
  EXPECT_EQ(p.mandLevelsAddShtamp, 0xFFu);
  EXPECT_EQ(p.StampData.gostStamp, 0);
  EXPECT_EQ(p.StampData.stampElements.count(), 0u);
  EXPECT_EQ(p.StampData.stampBackPage.flag, 0u);
  EXPECT_EQ(p.FWAuditPolicy.DebugLogFirewall, 0);
  EXPECT_EQ(p.FWAuditPolicy.pPacketAuditFilter.get(), nullptr);
  EXPECT_EQ(p.FWAuditPolicy.pConnectsAuditFilter.get(), nullptr);
  EXPECT_EQ(Limits(p.MaxCountsRecordsInJournals), kDefaultLimits);
  EXPECT_EQ(p.periodicalJournalPack, 0u);
}

TEST(AuditPolicy, ConstructorAndSetDefaultsDifferFromTheRegisteredDefaultsInSevenSwitches) {
  ExpectDefaults(TZtAuditPolicy{}, false);

  struct Road {
    const char* name;
    bool registered;
    // A plain function pointer is enough because the lambdas capture nothing. An ASSERT that fails
    // inside one leaves the lambda, not the test.
    void (*reset)(TZtAuditPolicy&);
  };
  const Road roads[] = {
      {"SetDefaults", false, [](TZtAuditPolicy& p) { p.SetDefaults(); }},
      {"reset", true,
       [](TZtAuditPolicy& p) { ASSERT_EQ(ResetOrRead(p, true), Status(kStatusOk)); }},
      {"read without members", true,
       [](TZtAuditPolicy& p) { ASSERT_EQ(ResetOrRead(p, false), Status(kStatusOk)); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    // Declared before the policy, and so destroyed after it: a filter still held at the end of the
    // pass can safely count itself.
    int gone = 0;
    TZtAuditPolicy policy;
    Dirty(policy, &gone);
    road.reset(policy);
    ExpectDefaults(policy, road.registered);
    EXPECT_EQ(gone, 2);  // both filters released, and with no other holder deleted
  }
}

TEST(AuditPolicy, AJournalSizeRecordLackingLimitsGivesThemTheirDefaults) {
  // The key of a nested member is made from both its name and its type's name, so a change to
  // either one changes the key.
  const uint32_t limits_key =
      MemberKey("MaxCountsRecordsInJournals", "TZtMaxCountsRecordsInJournal");
  TZtAuditPolicy policy;
  // Both limits start at 1, which is neither the default nor the value sent, so a limit the read
  // leaves alone would be noticed.
  policy.MaxCountsRecordsInJournals.m_Account = 1;
  policy.MaxCountsRecordsInJournals.m_Print = 1;
  // The policy record has one member, and that member's record holds m_Print alone. m_Print
  // becomes 500, while m_Account goes from 1 to 20000 instead of keeping its old value.
  ASSERT_EQ(Read(TopLevel("TZtAuditPolicy",
                          Struct({test::Entry(limits_key, Member("m_Print", "DWORD", U32(500)))})),
                 &policy, "TZtAuditPolicy"),
            Status(kStatusOk));
  std::vector<DWORD> expected = kDefaultLimits;
  // Index 2 is m_Print in the order used by Limits.
  expected[2] = 500;
  EXPECT_EQ(Limits(policy.MaxCountsRecordsInJournals), expected);

  // The bytes after the limits are not registered: they never reach the wire.
  TZtMaxCountsRecordsInJournal marked;
  std::memset(marked.unregistered_, 0xAB, sizeof(marked.unregistered_));
  const TZtMaxCountsRecordsInJournal plain;
  // The two objects differ only in their unregistered bytes, so equal output shows that those were
  // left out.
  EXPECT_EQ(test::Write(&marked, "TZtMaxCountsRecordsInJournal"),
            test::Write(&plain, "TZtMaxCountsRecordsInJournal"));
}

TEST(AuditPolicy, CopiesShareTheFiltersAndTheLastHolderDeletesThem) {
  int gone = 0;
  TZtAuditPolicy source;
  auto* filter = new (std::nothrow) ObservedFilter(&gone);
  ASSERT_NE(filter, nullptr);
  source.FWAuditPolicy.pPacketAuditFilter = filter;
  // Assigning the bare pointer to the member takes the first reference; no separate call is
  // needed.
  EXPECT_EQ(internal::RefCount(*filter).load(), 1);
  {
    TZtAuditPolicy assigned;
    assigned = source;
    const TZtAuditPolicy constructed(source);
    EXPECT_EQ(assigned.FWAuditPolicy.pPacketAuditFilter.get(), filter);
    EXPECT_EQ(constructed.FWAuditPolicy.pPacketAuditFilter.get(), filter);
    EXPECT_EQ(assigned.FWAuditPolicy.pConnectsAuditFilter.get(), nullptr);
    // One reference each for source, assigned and constructed makes 3. The end of the block drops
    // two of them, which gives the 1 expected below.
    EXPECT_EQ(internal::RefCount(*filter).load(), 3);
    TZtAuditPolicy& same = assigned;
    // Assigning a policy to itself must neither add nor lose a reference, so the count stays at 3.
    assigned = same;
    EXPECT_EQ(internal::RefCount(*filter).load(), 3);
  }
  EXPECT_EQ(internal::RefCount(*filter).load(), 1);
  EXPECT_EQ(gone, 0);
  // The source is the last holder by now, so clearing its pointer takes the count from 1 to 0 and
  // deletes the filter.
  source.SetDefaults();
  EXPECT_EQ(gone, 1);
}

TEST(AuditPolicy, FiltersTravelAndAReadFilterIsANewOne) {
  int gone = 0;
  TZtAuditPolicy source;
  source.FWAuditPolicy.pPacketAuditFilter = new (std::nothrow) ObservedFilter(&gone);
  source.FWAuditPolicy.pPacketAuditFilter->inverted = 1;
  source.FWAuditPolicy.pPacketAuditFilter->state = LoggingState{3};
  source.FWAuditPolicy.pPacketAuditFilter->Rule.RID = 77;
  const Bytes bytes = test::Write(&source, "TZtAuditPolicy");

  TZtAuditPolicy target;
  // Gives the target a filter where the source has none, so the read has something to release.
  target.FWAuditPolicy.pConnectsAuditFilter = new (std::nothrow) ObservedFilter(&gone);
  ASSERT_EQ(Read(bytes, &target, "TZtAuditPolicy"), Status(kStatusOk));
  // Exactly 1 also means that the source's filter, which uses the same counter, is still alive.
  EXPECT_EQ(gone, 1);  // the target's own filter, replaced by the stream's null pointer
  const ZTFW_AuditFilter* read = target.FWAuditPolicy.pPacketAuditFilter.get();
  ASSERT_NE(read, nullptr);
  EXPECT_NE(read, source.FWAuditPolicy.pPacketAuditFilter.get());
  // The new filter has the target as its sole holder; it shares values with the source's filter
  // but no reference.
  EXPECT_EQ(internal::RefCount(*read).load(), 1);
  EXPECT_EQ(read->inverted, 1);
  EXPECT_EQ(read->state, LoggingState{3});
  EXPECT_EQ(read->Rule.RID, 77u);
  EXPECT_EQ(target.FWAuditPolicy.pConnectsAuditFilter.get(), nullptr);
}

TEST(AuditPolicy, ACopyShortOfMemoryStillCopiesEveryOtherMember) {
  int gone = 0;
  TZtAuditPolicy source;
  Dirty(source, &gone);
  // Each refused request in turn: the stamps copied before it stay, nothing else is lost.
  for (uint32_t refused = 1; refused <= 3; ++refused) {
    SCOPED_TRACE(refused);
    TZtAuditPolicy target;
    {
      // Set up after the target is built and gone before the checks, so the refused request can
      // only fall within the assignment.
      test::HeapProbe heap;
      heap.FailRequest(refused);
      target = source;
      // Exactly one refusal shows that the chosen request was really made. Otherwise the pass
      // would test an ordinary copy.
      EXPECT_EQ(heap.refusals(), 1u);
    }
    EXPECT_LT(target.StampData.stampElements.count(), source.StampData.stampElements.count());
    for (const Switch& s : kSwitches) EXPECT_EQ(target.*s.member, 0x5A) << s.name;
    EXPECT_EQ(target.StampData.gostStamp, 1);
    EXPECT_EQ(target.StampData.stampBackPage.flag, 9u);
    // Sharing a filter raises its count and copies no object, so both policies point to the same
    // one after the refusal.
    EXPECT_EQ(target.FWAuditPolicy.pPacketAuditFilter.get(),
              source.FWAuditPolicy.pPacketAuditFilter.get());
    EXPECT_EQ(DWORD{target.MaxCountsRecordsInJournals.m_Print}, 7u);  // packed: by value
    EXPECT_EQ(target.periodicalJournalPack, 9u);
  }
}

TEST(NetPolicy, AMissingKeyIsZeroAndTheKeyIsWipedWhenThePolicyGoes) {
  TZtNetPolicy policy;
  // Fills the key with a visible pattern, so that a read that left it alone would be noticed.
  std::memset(policy.idKey.bytes, 0x6B, sizeof(TZtKey));
  ASSERT_EQ(Read(TopLevel("TZtNetPolicy", Struct({})), &policy, "TZtNetPolicy"), Status(kStatusOk));
  // EXPECT_TRUE on a comparison reports just true or false, so a failure here prints no key bytes.
  EXPECT_TRUE(Bytes(policy.idKey.bytes, policy.idKey.bytes + sizeof(TZtKey)) ==
              Bytes(sizeof(TZtKey), 0));

  // The policy is built in a local byte array, so its memory can still be examined after the
  // destructor has run. alignas is needed because a plain byte array need not be aligned for the
  // type.
  alignas(TZtNetPolicy) unsigned char storage[sizeof(TZtNetPolicy)];
  auto* held = ::new (storage) TZtNetPolicy();
  std::memset(held->idKey.bytes, 0x6B, sizeof(TZtKey));
  // Placement new has no matching delete, so the destructor is called by hand, and just once.
  held->~TZtNetPolicy();
  // The whole object is compared, so the destructor has to clear every byte of the policy and not
  // the key alone.
  EXPECT_EQ(Bytes(storage, storage + sizeof(storage)), Bytes(sizeof(storage), 0));
}

}  // namespace
}  // namespace zt
