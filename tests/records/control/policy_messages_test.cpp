/*
 * Checks messages that carry a policy, a policy made of 25 lists, and a message with a network
 * access key. Each policy message is read with its policy missing, read with an empty policy
 * record, and reset; the same check then runs with a flag that selects the expected set of
 * defaults. The list tests look at the byte layout of the single entry that holds all 25 lists and
 * at an entry that ends early. The key test requires the key on the wire, but not in difference
 * texts or in a buffer that is used again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/policy_messages.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::Read;
using test::Reset;
using test::Stream;
using test::U32;
using test::Words;
using test::Write;

// A message whose policy member is missing holds the constructed policy; one whose policy
// record is present but empty holds the policy's registered member defaults.
struct PolicyCase {
  const char* what;
  std::function<void(bool present)> run;
};

// `member` and `type` must be spelled as the record registers them, because the key of the entry
// is made from both. As in the table itself, the closures hide T so that different messages share
// one array.
template <class T>
PolicyCase Policy(const char* what, const char* member, const char* type,
                  std::function<void(T&)> change,
                  std::function<void(const T&, bool present)> check) {
  return {what, [=](bool present) {
            const T fresh;
            // A new message must match one whose policy is missing, so the check runs with present
            // set to false.
            check(fresh, false);
            T message;
            change(message);
            // An entry with an empty body makes the policy present while each of its members is
            // missing.
            const Bytes entries = present ? Entry(MemberKey(member, type), {}) : Bytes{};
            ASSERT_EQ(Read(Stream<T>(entries), message), Status(kStatusOk));
            check(message, present);
            // A reset must give the constructed policy and not the registered defaults, so it
            // belongs to the missing case. The change is applied again because the read has just
            // put the message back.
            if (!present) {
              change(message);
              ASSERT_EQ(Reset(message), Status(kStatusOk));
              check(message, false);
            }
          }};
}

TEST(PolicyMessages, MissingPoliciesAreConstructedWhilePresentOnesTakeRegisteredDefaults) {
  const PolicyCase cases[] = {
      Policy<CTL_SET_CLEARING_POLICY>(
          "clearing", "clearingPolicy", "TZtClearingPolicy",
          [](CTL_SET_CLEARING_POLICY& m) {
            // 7 is neither the constructed 0 nor the registered 1, so a leftover shows in both
            // cases.
            m.clearingPolicy.clCount = 7;
            m.clearingPolicy.clFiles = 1;
          },
          [](const CTL_SET_CLEARING_POLICY& m, bool present) {
            EXPECT_EQ(uint32_t{m.clearingPolicy.clCount}, present ? 1u : 0u);
            EXPECT_EQ(uint32_t{m.clearingPolicy.clEraseSequence}, present ? 0xFFC639AAu : 0u);
            EXPECT_EQ(m.clearingPolicy.clFiles, 0);
          }),
      Policy<CTL_SET_LOGON_POLICY>(
          "logon", "logonPolicy", "TZtLogonPolicy",
          [](CTL_SET_LOGON_POLICY& m) {
            m.logonPolicy.maxErrorCount = 9;
            m.logonPolicy.remindPwd = 3;
            ASSERT_EQ(m.logonPolicy.secDomain.domainName.Assign(u"CORP"), Status(kStatusOk));
          },
          [](const CTL_SET_LOGON_POLICY& m, bool present) {
            const TZtLogonPolicy& p = m.logonPolicy;
            EXPECT_EQ(uint32_t{p.maxPwValidRange}, present ? 42u : 0u);
            EXPECT_EQ(uint32_t{p.lockTimeout}, present ? 15u : 0u);
            EXPECT_EQ(uint32_t{p.maxErrorCount}, present ? 5u : 0u);
            EXPECT_EQ(p.useLastName, present ? 1 : 0);
            EXPECT_EQ(uint32_t{p.chkForZTCacheLifeTime}, present ? 30u : 0u);
            // remindPwd and the domain name are expected empty in both cases, so here the check
            // only catches the values set by the change.
            EXPECT_EQ(uint32_t{p.remindPwd}, 0u);
            EXPECT_TRUE(p.secDomain.domainName.empty());
          }),
      Policy<CTL_SET_INTEGRITY_POLICY>(
          "integrity", "integrityPolicy", "TZtIntegrityPolicy",
          [](CTL_SET_INTEGRITY_POLICY& m) {
            m.integrityPolicy.periodicalFsCheck = 60;
            // The registered default is 1, so with the flag at 0 the present case shows that the
            // read really sets it.
            m.integrityPolicy.checkFsOnBoot = 0;
          },
          [](const CTL_SET_INTEGRITY_POLICY& m, bool present) {
            const TZtIntegrityPolicy& p = m.integrityPolicy;
            for (WireBool on : {p.checkFsOnBoot, p.checkSwHwOnBoot, p.checkRegistryOnBoot,
                                p.forceCheckByCheckOnAccess}) {
              EXPECT_EQ(on, present ? 1 : 0);
            }
            EXPECT_EQ(p.integrityFilesAccess, ZtIntegrityFilesAccess{present ? 2u : 0u});
            EXPECT_EQ(uint32_t{p.periodicalFsCheck}, 0u);
          }),
      Policy<CTL_SET_AUDIT_POLICY>(
          "audit", "auditPolicy", "TZtAuditPolicy",
          [](CTL_SET_AUDIT_POLICY& m) {
            m.auditPolicy.logon = 1;
            m.auditPolicy.AuditClearing = 0;
            m.auditPolicy.periodicalJournalPack = 4;
          },
          [](const CTL_SET_AUDIT_POLICY& m, bool present) {
            const TZtAuditPolicy& p = m.auditPolicy;
            EXPECT_EQ(p.logon, present ? 1 : 0);
            // Not everything in a constructed audit policy is zero: AuditClearing,
            // mandLevelsCanPrint and bIPSTraffic have the same values whether the policy is
            // missing or empty. Of the members checked here only logon differs.
            EXPECT_EQ(p.AuditClearing, 1);
            EXPECT_EQ(DWORD{p.mandLevelsCanPrint}, 0xFFu);
            EXPECT_EQ(p.bIPSTraffic, 1);
            EXPECT_EQ(DWORD{p.periodicalJournalPack}, 0u);
          }),
      Policy<CTL_SET_EVENTLOG_POLICY>(
          "event log", "eventLog", "TZtEventLogPolicy",
          [](CTL_SET_EVENTLOG_POLICY& m) {
            m.eventLog.dwSyslogPort = 1514;
            ASSERT_EQ(m.eventLog.syslogAddr.Assign(u"10.0.0.9"), Status(kStatusOk));
          },
          [](const CTL_SET_EVENTLOG_POLICY& m, bool) {
            // Construction and registration agree on port 514, so the flag is not needed here.
            EXPECT_EQ(DWORD{m.eventLog.dwSyslogPort}, 514u);
            EXPECT_TRUE(m.eventLog.syslogAddr.empty());
          }),
  };
  for (const PolicyCase& c : cases) {
    for (bool present : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (present ? ", empty policy record" : ", missing"));
      c.run(present);
    }
  }
}

// An access subject of type 1 naming a user.
TZtAccessSubject Subject(char16_t letter) {
  TZtAccessSubject subject;
  subject.subjPref.type = 1;
  subject.subjPref.size = 2;
  // The cast keeps the low byte of the letter, which is enough for the Latin letters used below.
  subject.buffer[0] = static_cast<uint8_t>(letter);
  return subject;
}

TEST(IndexPolicy, TwentyFiveListsTravelInOneEntry) {
  const uint32_t key = MemberKey("policies", "ZtListZtNew<TZtAccessSubject>");
  const ZtIndexPolicy empty;
  const Bytes entry = test::EntryOf(Write(empty), key);
  // Behind the 8 bytes that open the entry, each empty list takes a 16-byte header: 8 + 25 * 16 =
  // 408.
  ASSERT_EQ(entry.size(), 8u + 25u * 16u);
  // Even an empty list names its element type, so the hash is expected in all 25 headers.
  const uint32_t subject_hash = NameHash("TZtAccessSubject");
  for (uint32_t i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    // Tag, count, element type, typed.
    EXPECT_EQ(Bytes(entry.begin() + 8 + 16 * i, entry.begin() + 24 + 16 * i),
              Words({0, 0, subject_hash, 1}));
  }

  ZtIndexPolicy policy;
  for (uint32_t i = 0; i < 25; ++i) {
    // Lists 0 to 24 get the letters a to y, so lists that change places would show.
    ASSERT_EQ(test::AddCopy(policy.policies[i], Subject(static_cast<char16_t>(u'a' + i))),
              Status(kStatusOk));
  }
  // A second subject makes the last list longer than the others, which checks that each list is
  // read by its own count.
  ASSERT_EQ(test::AddCopy(policy.policies[24], Subject(u'z')), Status(kStatusOk));
  ZtIndexPolicy back;
  ASSERT_EQ(Read(Write(policy), back), Status(kStatusOk));
  for (uint32_t i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(back.policies[i].count(), i == 24 ? 2u : 1u);
    EXPECT_EQ(back.policies[i].GetAt(0)->buffer[0], u'a' + i);
  }
}

TEST(IndexPolicy, AShortEntryFillsTheFirstListsAndEmptiesTheRest) {
  ZtListZtNew<TZtAccessSubject> lists[3];
  Bytes body;
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(test::AddCopy(lists[i], Subject(static_cast<char16_t>(u'k' + i))), Status(kStatusOk));
    ZtBinaryArray out;
    ASSERT_EQ(WriteList(&out, nullptr, lists[i]), Status(kStatusOk));
    // The body is just the written lists one after another, with no separator and no number of
    // lists.
    body = body + test::Content(out);
  }
  ZtIndexPolicy policy;
  // All 25 lists start with an x, so lists 3 to 24 show whether they are emptied or merely left
  // alone.
  for (auto& list : policy.policies)
    ASSERT_EQ(test::AddCopy(list, Subject(u'x')), Status(kStatusOk));
  ASSERT_EQ(Read(Stream<ZtIndexPolicy>(
                     Entry(MemberKey("policies", "ZtListZtNew<TZtAccessSubject>"), body)),
                 policy),
            Status(kStatusOk));
  for (uint32_t i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    // Running out of data is no error, as the read above returns kStatusOk. Lists 0 to 2 hold k, l
    // and m in place of their x, and the rest hold nothing.
    ASSERT_EQ(policy.policies[i].count(), i < 3 ? 1u : 0u);
    if (i < 3) {
      EXPECT_EQ(policy.policies[i].GetAt(0)->buffer[0], u'k' + i);
    }
  }
}

TEST(NetAccessKey, TravelsAsAStringButShowsInNoTextAndIsWipedOnCopy) {
  CTL_SET_NET_ACCESS_KEY message;
  ASSERT_EQ(message.key.Assign(u"k3y-k3y-k3y"), Status(kStatusOk));
  const Bytes written = Write(message);
  EXPECT_EQ(written, Stream<CTL_SET_NET_ACCESS_KEY>(
                         Entry(MemberKey("key", "ZTUString"), test::Utf16z(u"k3y-k3y-k3y"))));
  const ZtStructRegBase* type = FindTypeOf<CTL_SET_NET_ACCESS_KEY>();
  ASSERT_NE(type, nullptr);
  const CTL_SET_NET_ACCESS_KEY empty;
  ZTUString text;
  // The status is dropped explicitly, since the test is about the text.
  type->members()[0].DiffMember(&text, &empty, &message, nullptr).Ignore();
  EXPECT_TRUE(text.empty());

  // A shorter key copied over a longer one leaves nothing of the old one in the buffer.
  CTL_SET_NET_ACCESS_KEY shorter;
  ASSERT_EQ(shorter.key.Assign(u"k"), Status(kStatusOk));
  // Holds the 11-character key first, so assigning the one-character key leaves ten old characters
  // that have to be wiped.
  CTL_SET_NET_ACCESS_KEY target = message;
  target = shorter;
  EXPECT_TRUE(target.key == shorter.key);
  const char16_t* chars = target.key.c_str();
  // Starts right behind the k and runs to the end of the buffer, not just to the terminator;
  // capacity() counts bytes, so half of it is the number of characters.
  for (uint32_t i = 1; i < target.key.capacity() / 2u; ++i) EXPECT_EQ(chars[i], 0) << i;
}

}  // namespace
}  // namespace zt
