/*
 * Checks the values a logon policy holds after construction, reset, reading, Clear and copying.
 * The plain settings are compared in one go as bytes of their value part, while the strings, the
 * server list and the generated key lie outside that part and get checks of their own.
 * Construction and Clear give zeros, whereas a reset or a read without members gives the
 * registered defaults. The copy tests start from a filled policy, so that a part left behind shows
 * up.
 */
#include "zt/records/policy/logon_policy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::ResetOrRead;
using test::Text;
using test::Words;

// Reads the list through GetAt, so element order counts when two results are compared.
std::vector<std::u16string> Texts(const ZtListZtNew<ZTUString>& list) {
  std::vector<std::u16string> out;
  for (uint32_t i = 0; i < list.count(); ++i) out.push_back(Text(*list.GetAt(i)));
  return out;
}

// The local string ends with each pass, so the list has to hold a copy of its own, which
// AppendCopy provides.
Status AddTexts(ZtListZtNew<ZTUString>& list, std::initializer_list<const char16_t*> texts) {
  for (const char16_t* t : texts) {
    ZTUString s;
    ZT_TRY(s.Assign(t));
    ZT_TRY(list.AppendCopy(&s));
  }
  return kStatusOk;
}

// The implicit conversion keeps the plain value part alone; secDomain and vmOptions need separate
// expectations.
TZtLogonPolicyValues Values(const TZtLogonPolicy& p) { return p; }

bool SameKey(const TZtKey& a, const TZtKey& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// Compares every byte, padding included, so both sides must be built with the same bytes in any
// gaps.
bool SameValues(const TZtLogonPolicyValues& a, const TZtLogonPolicyValues& b) {
  return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Each road starts from a fresh policy. An untouched one stays at zero, while a reset or a read
// without members gives 42, 15, 5, 1 and 30.
TEST(LogonPolicy, ConstructedAndRegisteredDefaultsAreTwoRoads) {
  TZtLogonPolicyValues registered{};
  registered.maxPwValidRange = 42;
  registered.lockTimeout = 15;
  registered.maxErrorCount = 5;
  registered.useLastName = 1;
  registered.chkForZTCacheLifeTime = 30;
  TZtLogonPolicyValues with_password_rule = registered;
  // The password rule's own default of 6 appears only when the record contains a pwds entry.
  // Without that entry the rule stays zero.
  with_password_rule.pwds.minPwLen = 6;

  struct Case {
    const char* what;
    std::function<Status(TZtLogonPolicy&)> road;
    TZtLogonPolicyValues want;
  };
  const Case cases[] = {
      {"constructed", [](TZtLogonPolicy&) { return Status(kStatusOk); }, TZtLogonPolicyValues{}},
      {"reset", [](TZtLogonPolicy& p) { return ResetOrRead(p, true); }, registered},
      {"read from a record without members (no password rule: 13 zero bytes)",
       [](TZtLogonPolicy& p) { return ResetOrRead(p, false); }, registered},
      {"read with an empty password rule: its own defaults",
       [](TZtLogonPolicy& p) {
         // An entry's first word is its full size: 8 covers just the size word and the key, so the
         // rule is present but has no content.
         return ResetOrRead(p, false, Words({8, MemberKey("pwds", "TZtPasswordsPolicy")}));
       },
       with_password_rule},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZtLogonPolicy policy;
    ASSERT_EQ(c.road(policy), Status(kStatusOk));
    EXPECT_TRUE(SameValues(Values(policy), c.want));
    EXPECT_EQ(policy.secDomain.domainName.length(), 0u);
    EXPECT_EQ(policy.secDomain.secServersList.count(), 0u);
    // The grow step is 20 on every road, including plain construction.
    EXPECT_EQ(policy.secDomain.secServersList.growStep(), 20u);
    EXPECT_EQ(policy.vmOptions.unitRole, 0u);
    EXPECT_EQ(policy.vmOptions.ssName.length(), 0u);
    EXPECT_TRUE(SameKey(policy.vmOptions.ssGeneratedKey, TZtKey{}));
  }
}

// A policy with something in every part.
void FillPolicy(TZtLogonPolicy& p, std::initializer_list<const char16_t*> servers) {
  p.pwds.minPwLen = 8;
  p.lockTimeout = 3;
  p.learnMode = 1;
  p.secServerName[0] = u'S';
  // Text-style copying would stop at the zeros after index 0 and lose this character.
  p.secServerName[255] = u'Z';
  p.bIsDelta = 1;
  ASSERT_EQ(p.secDomain.domainName.Assign(u"domain"), Status(kStatusOk));
  ASSERT_EQ(AddTexts(p.secDomain.secServersList, servers), Status(kStatusOk));
  p.vmOptions.unitRole = 2;
  ASSERT_EQ(p.vmOptions.ssName.Assign(u"server"), Status(kStatusOk));
  p.vmOptions.ssGeneratedKey.bytes[0] = 0x11;
  p.vmOptions.ssGeneratedKey.bytes[75] = 0x22;  // zero bytes between
}

TEST(LogonPolicy, ClearEmptiesEverythingAndKeepsTheStringBuffers) {
  TZtLogonPolicy policy;
  FillPolicy(policy, {u"a", u"b"});
  // Taken before Clear, as these are the values the capacities must still have afterwards.
  const uint16_t domain_capacity = policy.secDomain.domainName.capacity();
  const uint16_t name_capacity = policy.vmOptions.ssName.capacity();
  policy.Clear();
  // Clear goes back to the constructed zeros, not to registered values such as the 42 of
  // maxPwValidRange.
  EXPECT_TRUE(SameValues(Values(policy), TZtLogonPolicyValues{}));
  EXPECT_EQ(policy.secDomain.domainName.length(), 0u);
  EXPECT_EQ(policy.secDomain.domainName.capacity(), domain_capacity);
  EXPECT_EQ(policy.vmOptions.ssName.length(), 0u);
  EXPECT_EQ(policy.vmOptions.ssName.capacity(), name_capacity);
  EXPECT_EQ(policy.secDomain.secServersList.count(), 0u);
  EXPECT_EQ(policy.vmOptions.unitRole, 0u);
  EXPECT_TRUE(SameKey(policy.vmOptions.ssGeneratedKey, TZtKey{}));
}

TEST(LogonPolicy, AssignmentCopiesEveryPart) {
  TZtLogonPolicy source;
  FillPolicy(source, {u"s1", u"s2", u"s3"});
  TZtLogonPolicy target;
  // The target starts with five servers and the source has three, so t4 and t5 would remain if the
  // copy only overwrote elements in place.
  ASSERT_EQ(AddTexts(target.secDomain.secServersList, {u"t1", u"t2", u"t3", u"t4", u"t5"}),
            Status(kStatusOk));
  target = source;
  EXPECT_TRUE(SameValues(Values(target), Values(source)));
  EXPECT_EQ(Texts(target.secDomain.secServersList),
            (std::vector<std::u16string>{u"s1", u"s2", u"s3"}));
  EXPECT_EQ(Text(target.secDomain.domainName), u"domain");
  EXPECT_EQ(Text(target.vmOptions.ssName), u"server");
  EXPECT_EQ(target.vmOptions.unitRole, 2u);
  EXPECT_TRUE(SameKey(target.vmOptions.ssGeneratedKey, source.vmOptions.ssGeneratedKey));

  // Assigning a policy to itself must keep its contents; emptying the target before copying would
  // also empty the source.
  const TZtLogonPolicy& same = target;
  target = same;
  EXPECT_EQ(Texts(target.secDomain.secServersList),
            (std::vector<std::u16string>{u"s1", u"s2", u"s3"}));
  EXPECT_EQ(Text(target.vmOptions.ssName), u"server");

  // The copy constructor must carry the same parts as the assignment.
  const TZtLogonPolicy copied(source);
  EXPECT_TRUE(SameValues(Values(copied), Values(source)));
  EXPECT_EQ(Texts(copied.secDomain.secServersList).size(), 3u);
}

}  // namespace
}  // namespace zt
