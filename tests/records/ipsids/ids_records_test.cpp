// IDS records: defaults against constructors, the heuristics comparison, rules with their base
// part, variable and white lists, blocked hosts, contents and the request names.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/core/endian.h"
#include "zt/core/guarded.h"
#include "zt/records/ipsids/ids_blocking.h"
#include "zt/records/ipsids/ids_heuristics.h"
#include "zt/records/ipsids/ids_host_rules.h"
#include "zt/records/ipsids/ids_net_rules.h"
#include "zt/records/ipsids/ids_variables.h"
#include "zt/serializer/codecs/linked_list_codec.h"
#include "zt/serializer/members/builder.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/serializer/registry/serializer_access.h"
#include "zt/zt.h"

namespace zt {

using internal::GuardedAlloc;
using internal::kTypeTraits;
using internal::Load32LE;
using internal::MemberKey;
using internal::Store32LE;

namespace {

using test::Bytes;
using test::Content;
using test::EmptyRecord;
using test::Entry;
using test::Read;
using test::Text;
using test::TopLevel;
using test::U32;
using test::Words;
using test::Write;
using test::operator+;

// Builds a ZTUString from a literal and checks the result of Assign on the spot. A failed Assign
// marks the test as failed but the string is still returned, so the caller runs on with whatever
// it holds.
ZTUString Str(const char16_t* text) {
  ZTUString s;
  EXPECT_EQ(s.Assign(text), Status(kStatusOk));
  return s;
}

using Record = test::EntryAt;

// The records of a top-level record's struct record.
std::vector<Record> TopRecords(const Bytes& b) { return test::Entries(b, 8); }

// Gives the first record carrying the tag, or nullptr when none does. The pointer leads into the
// caller's vector, so it must not outlive that vector or survive a change to it.
const Record* Find(const std::vector<Record>& records, uint32_t tag) {
  for (const Record& r : records) {
    if (r.tag == tag) return &r;
  }
  return nullptr;
}

// The words of a pointer-free record after a read, from storage filled with 0xAB first.
template <class R>
std::vector<uint32_t> WordsAfterRead(const char* type, const Bytes* stream) {
  // The record is compared as whole 32-bit words, so a size that is not a multiple of 4 would
  // leave trailing bytes unchecked.
  static_assert(sizeof(R) % 4 == 0);
  R record;
  // The fill overwrites what the constructor set, so a member that the read skips shows up as
  // 0xABABABAB instead of passing with its constructed value. This is only valid because the
  // records used here hold no pointers.
  std::memset(static_cast<void*>(&record), 0xAB, sizeof(R));
  if (stream == nullptr) {
    // Without a stream the call by type name has nothing to read and sets the registered defaults,
    // which makes this the reset path. With a stream the same record goes through the normal
    // reader.
    EXPECT_EQ(DeserializeByName(&record, nullptr, type), Status(kStatusOk)) << type;
  } else {
    EXPECT_EQ(Read(*stream, &record, type), Status(kStatusOk)) << type;
  }
  std::vector<uint32_t> words(sizeof(R) / 4);
  std::memcpy(words.data(), &record, sizeof(R));
  return words;
}

// Each type is taken down both routes to its defaults, the reset without a stream and the read of
// a record holding no members, and the two must give the same words.
TEST(IdsDefaults, LevelAndHeuristicsMessagesByResetAndFromAnEmptyRecord) {
  struct Case {
    const char* type;
    std::function<std::vector<uint32_t>(const char*, const Bytes*)> read;
    std::vector<uint32_t> expected;
  };
  // Expected words stand in the order of the members in the object. {2, 0, 15, 2, 2}, for
  // instance, also fixes the size of that record at 20 bytes, since the number of words comes from
  // sizeof.
  const Case cases[] = {
      {"CTL_SET_IPS_LEVEL_SECURITY", WordsAfterRead<CTL_SET_IPS_LEVEL_SECURITY>, {2, 0, 15, 2, 2}},
      {"CTL_OUT_GET_IPS_LEVEL_SECURITY",
       WordsAfterRead<CTL_OUT_GET_IPS_LEVEL_SECURITY>,
       {5, 5, 5, 0, 15}},
      {"CTL_SET_IDS_HEURISTICS_LEVEL_SECURITY",
       WordsAfterRead<CTL_SET_IDS_HEURISTICS_LEVEL_SECURITY>,
       {2, 15}},
      {"CTL_OUT_GET_IPS_HEURISTICS_LEVEL_SECURITY",
       WordsAfterRead<CTL_OUT_GET_IPS_HEURISTICS_LEVEL_SECURITY>,
       {2, 15}},
      {"CTL_SET_IDS_HEURISTICS_GLOBAL", WordsAfterRead<CTL_SET_IDS_HEURISTICS_GLOBAL>, {10, 2}},
      {"CTL_APP_IPS_SET_LEVEL_SECURITY", WordsAfterRead<CTL_APP_IPS_SET_LEVEL_SECURITY>, {2}},
      {"CTL_OUT_GET_APP_IPS_LEVEL_SECURITY",
       WordsAfterRead<CTL_OUT_GET_APP_IPS_LEVEL_SECURITY>,
       {2}},
      {"CTL_APP_IPS_REG_KEY_SET_LEVEL_SECURITY",
       WordsAfterRead<CTL_APP_IPS_REG_KEY_SET_LEVEL_SECURITY>,
       {2}},
      {"CTL_OUT_GET_APP_IPS_REG_KEY_LEVEL_SECURITY",
       WordsAfterRead<CTL_OUT_GET_APP_IPS_REG_KEY_LEVEL_SECURITY>,
       {2}},
      {"CTL_ADD_IDS_COMMON_RULE", WordsAfterRead<CTL_ADD_IDS_COMMON_RULE>, {0}},
      {"CTL_OUT_ID_IDS_RULE", WordsAfterRead<CTL_OUT_ID_IDS_RULE>, {0}},
  };
  for (const Case& c : cases) {
    // Held in a local because the reader takes it by pointer, with nullptr reserved for the reset.
    const Bytes empty = EmptyRecord(c.type);
    EXPECT_EQ(c.read(c.type, nullptr), c.expected) << c.type << " reset";
    EXPECT_EQ(c.read(c.type, &empty), c.expected) << c.type << " read without members";
  }
}

TEST(IdsDefaults, HeuristicsAndGroupSettingsFromAnEmptyRecord) {
  CIDSHeuristics h;
  // Values away from the defaults come first, and one attack type is appended, so that the checks
  // below can tell a member that was set back from one that was never touched.
  h.m_GlobalLevelBLock = 1;
  h.m_bUserModifiedLevelBLock = 1;
  h.m_GlobalLevelJournal = 7;
  h.m_bUserModifiedLevelJournal = 1;
  ASSERT_EQ(h.m_AttackTypes.Append(CIDSHrsAttackType{1, 2, 1}), Status(kStatusOk));
  ASSERT_EQ(Read(EmptyRecord("CIDSHeuristics"), &h, "CIDSHeuristics"), Status(kStatusOk));
  // For the heuristics the constructor and the registered defaults agree, levels 10 and 2 and no
  // elements. The rules and blocked hosts further down do not have this property, so it should not
  // be assumed of another record.
  EXPECT_TRUE(h == CIDSHeuristics{});
  EXPECT_EQ(h.m_GlobalLevelBLock, 10u);
  EXPECT_EQ(h.m_GlobalLevelJournal, 2u);
  EXPECT_EQ(h.m_AttackTypes.count(), 0);

  CTL_GET_IPS_GROUP_SETTINGS group;
  group.groupName = Str(u"office");
  group.groupID = ZtIpsSettingsId{1};
  ASSERT_EQ(ResetToDefaults(&group), Status(kStatusOk));
  EXPECT_TRUE(group.groupName.empty());
  // The default id is 8, not 0, so clearing the object to zeros would not be a correct reset.
  EXPECT_EQ(group.groupID, ZtIpsSettingsId{8});
}

// Gives two attack types and two parameters, one that reads as a number ("15") and one that does
// not ("abc"), because the comparison treats the two kinds differently. Each call builds its own
// strings, so two results are equal by content and never by sharing a buffer.
CIDSHeuristics Heuristics() {
  CIDSHeuristics h;
  EXPECT_EQ(h.m_AttackTypes.Append(CIDSHrsAttackType{1, 3, 0}), Status(kStatusOk));
  EXPECT_EQ(h.m_AttackTypes.Append(CIDSHrsAttackType{0, 5, 1}), Status(kStatusOk));
  EXPECT_EQ(h.m_CommonParams.Append(CIDSHrsParam{Str(u"15"), 0}), Status(kStatusOk));
  EXPECT_EQ(h.m_CommonParams.Append(CIDSHrsParam{Str(u"abc"), 1}), Status(kStatusOk));
  return h;
}

// Each case changes one thing in a fresh copy of the base and states whether operator!= must
// notice. Parameters that are numbers compare by value, so "15" equals "015", while "abc" and
// "ABC" stay different because case counts in text. A new member of the heuristics needs a case
// here as well as a line in the operator.
TEST(IdsHeuristics, InequalityComparesEveryMemberAndParametersAsSmartTexts) {
  struct Case {
    const char* what;
    std::function<void(CIDSHeuristics&)> change;
    bool differs;
  };
  const Case cases[] = {
      {"nothing", [](CIDSHeuristics&) {}, false},
      {"a number parameter with a leading zero",
       [](CIDSHeuristics& h) { h.m_CommonParams[0].m_Param = Str(u"015"); }, false},
      {"a text parameter in capitals",
       [](CIDSHeuristics& h) { h.m_CommonParams[1].m_Param = Str(u"ABC"); }, true},
      {"a parameter's flag", [](CIDSHeuristics& h) { h.m_CommonParams[0].m_bUserModifiedRule = 1; },
       true},
      {"the journal level's flag", [](CIDSHeuristics& h) { h.m_bUserModifiedLevelJournal = 1; },
       true},
      {"the block level", [](CIDSHeuristics& h) { h.m_GlobalLevelBLock = 11; }, true},
      {"an attack type's level", [](CIDSHeuristics& h) { h.m_AttackTypes[1].m_Level = 6; }, true},
      {"an attack type's flag",
       [](CIDSHeuristics& h) { h.m_AttackTypes[0].m_bUserModifiedRule = 1; }, true},
      {"one parameter more",
       [](CIDSHeuristics& h) {
         EXPECT_EQ(h.m_CommonParams.Append(CIDSHrsParam{}), Status(kStatusOk));
       },
       true},
  };
  const CIDSHeuristics base = Heuristics();
  for (const Case& c : cases) {
    CIDSHeuristics changed = Heuristics();
    c.change(changed);
    EXPECT_EQ(changed != base, c.differs) << c.what;
    // The operands are swapped as well, so a comparison that looked only at the elements of its
    // left side would be caught by the case with one parameter more.
    EXPECT_EQ(base != changed, c.differs) << c.what;
  }
}

TEST(IdsHeuristics, AssignmentCopiesLevelsFlagsAndElements) {
  const CIDSHeuristics source = Heuristics();
  CIDSHeuristics target;
  // The target starts with one parameter of its own, which the assignment has to replace and not
  // extend: afterwards index 1 is the "abc" of the source, where appending would have put "15".
  ASSERT_EQ(target.m_CommonParams.Append(CIDSHrsParam{Str(u"old"), 0}), Status(kStatusOk));
  target = source;
  EXPECT_FALSE(target != source);
  EXPECT_EQ(Text(target.m_CommonParams[1].m_Param), u"abc");
  // Equal text at different addresses shows that the strings were copied deeply, so changing or
  // destroying one object leaves the other intact.
  EXPECT_NE(target.m_CommonParams[1].m_Param.c_str(), source.m_CommonParams[1].m_Param.c_str());

  // Assigning through a reference makes this a self-assignment without writing target = target. An
  // operator that emptied its arrays before copying would lose the elements here, and the
  // comparison with the source would fail.
  const CIDSHeuristics& alias = target;
  target = alias;
  EXPECT_FALSE(target != source);
}

// Fills the rule's own members and those of its base part, but leaves m_arrRuntime, m_dwRuntime
// and m_bRuntime as constructed. Tests that need these working fields set them on the result,
// which lets two calls serve as an otherwise equal pair.
CIDSWinLogRule WinLogRule() {
  CIDSWinLogRule r;
  r.m_rid = 41;
  r.m_usDescription = Str(u"logon failures");
  r.m_usInfoLink = Str(u"kb/41");
  r.m_bEnabled = 1;
  r.m_AlarmLvl = 3;
  r.m_bShowRuleContent = 1;
  r.m_dwStatus = 2;
  EXPECT_EQ(r.m_parentRID.Append(7), Status(kStatusOk));
  EXPECT_EQ(r.m_EventId.Append(4625), Status(kStatusOk));
  r.m_frequency = 5;
  r.m_timeframe = 60;
  r.m_usRegEx = Str(u"user=.*");
  EXPECT_EQ(r.m_arrRegEx.Append(Str(u"a+")), Status(kStatusOk));
  return r;
}

TEST(IdsRules, BasePartIsWrittenAfterTheRulesOwnMembersUnderTheBaseTypesHash) {
  CIDSWinLogRule rule = WinLogRule();
  // The working fields are given values before the write so that they would appear as extra
  // records, or in the copy read back, if they were ever serialized.
  ASSERT_EQ(rule.m_arrRuntime.Append(9), Status(kStatusOk));
  rule.m_dwRuntime = 8;
  const Bytes bytes = Write(&rule, "CIDSWinLogRule");

  const std::vector<Record> records = TopRecords(bytes);
  // The order is part of the format: seven members of the rule itself, then one record for the
  // base. The first seven tags are keys made from member name and declared type, while the last is
  // the hash of the base type's name alone.
  const std::vector<uint32_t> expected_tags = {MemberKey("m_dwStatus", "DWORD"),
                                               MemberKey("m_parentRID", "ZtArray<DWORD>"),
                                               MemberKey("m_EventId", "ZtArray<DWORD>"),
                                               MemberKey("m_frequency", "DWORD"),
                                               MemberKey("m_timeframe", "DWORD"),
                                               MemberKey("m_usRegEx", "ZTUString"),
                                               MemberKey("m_arrRegEx", "ZtArray<ZTUString>"),
                                               NameHash("ZtIDSUnidfiedRuleFields")};
  ASSERT_EQ(records.size(), expected_tags.size());
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].tag, expected_tags[i]) << i;

  const Record& base = records.back();
  // The base part is itself a struct record, so its members are listed by starting again at its
  // own offset.
  const std::vector<Record> common = test::Entries(bytes, base.offset);
  ASSERT_EQ(common.size(), 8u);
  EXPECT_EQ(common[0].tag, MemberKey("m_rid", "DWORD"));
  // An entry begins with 8 bytes of length and tag, and the value follows, here the m_rid of 41 as
  // a little-endian word.
  EXPECT_EQ(Load32LE(&bytes[common[0].offset + 8]), 41u);
  EXPECT_EQ(common[7].tag, MemberKey("m_bShowRuleContent", "BOOL"));

  // Read back: every registered member; the receiver keeps its own working fields.
  CIDSWinLogRule read;
  // A marker that the stream knows nothing about. It has to be still there after the read, which
  // shows that reading neither carries nor clears the working fields.
  read.m_dwRuntime = 77;
  ASSERT_EQ(Read(bytes, &read, "CIDSWinLogRule"), Status(kStatusOk));
  // Equality holds although rule has one element in m_arrRuntime and 8 in m_dwRuntime while read
  // has none and 77, because the comparison leaves the working fields out.
  EXPECT_TRUE(read == rule);
  EXPECT_EQ(read.m_dwRuntime, 77u);
  EXPECT_EQ(read.m_arrRuntime.count(), 0);
  EXPECT_EQ(Text(read.m_usInfoLink), u"kb/41");
}

// Copies and the wire treat the working fields in opposite ways: a copy in memory takes them over,
// a serialized rule does not have them. The reference count follows neither, since it tells how
// many holders one particular object has.
TEST(IdsRules, CopiesCarryTheWorkingFieldsAndStartUncounted) {
  CIDSWinLogRule rule = WinLogRule();
  ASSERT_EQ(rule.m_arrRuntime.Append(9), Status(kStatusOk));
  rule.m_dwRuntime = 8;
  rule.m_bRuntime = 1;
  // A count other than 0 is needed to see the difference between a copy that starts at 0 and one
  // that took the count over.
  internal::RefCount(rule) = 3;

  const CIDSWinLogRule copy(rule);
  EXPECT_TRUE(copy == rule);
  EXPECT_EQ(internal::RefCount(copy), 0);
  EXPECT_EQ(copy.m_arrRuntime.count(), 1);
  EXPECT_EQ(copy.m_dwRuntime, 8u);
  EXPECT_EQ(copy.m_bRuntime, 1);

  CIDSWinLogRule assigned;
  internal::RefCount(assigned) = 2;
  assigned = rule;
  EXPECT_TRUE(assigned == rule);
  // Assignment replaces the contents but keeps the target's own count of 2. Taking over the 3 of
  // the source would make the holders of this object release it at the wrong time.
  EXPECT_EQ(internal::RefCount(assigned), 2);
  EXPECT_EQ(assigned.m_dwRuntime, 8u);

  // The working fields never travel.
  CIDSWinLogRule plain = WinLogRule();
  EXPECT_EQ(Write(&rule, "CIDSWinLogRule"), Write(&plain, "CIDSWinLogRule"));
}

// Element equality of the pointer-holding records looks at their registered members (and the
// blocked host's trailing byte), not at the bytes of the objects.
TEST(IdsRules, ElementEqualityComparesRegisteredMembers) {
  const CIDSWinLogRule rule = WinLogRule();
  CIDSWinLogRule twin = WinLogRule();  // own buffers, other working fields and count
  twin.m_dwRuntime = 5;
  internal::RefCount(twin) = 4;
  // The trait is what containers use for an element type. Comparing object bytes would fail here
  // already, since the twins hold their strings in different buffers.
  EXPECT_TRUE(kTypeTraits<CIDSWinLogRule>.IsEqual(&rule, &twin));
  twin.m_usInfoLink = Str(u"kb/42");
  EXPECT_FALSE(kTypeTraits<CIDSWinLogRule>.IsEqual(&rule, &twin));

  CIDSNetTrafficRule net;
  CIDSNetTrafficRule net_twin;
  net_twin.m_dwRuntime = 3;
  EXPECT_TRUE(kTypeTraits<CIDSNetTrafficRule>.IsEqual(&net, &net_twin));
  // The difference sits in the text of a nested port, so the comparison has to go down into member
  // records and not stop at the rule's direct numbers and strings.
  net_twin.m_TgtPort.m_Str = Str(u"80");
  EXPECT_FALSE(kTypeTraits<CIDSNetTrafficRule>.IsEqual(&net, &net_twin));

  CIDSBlocking host;
  host.m_DNSName = Str(u"host.example");
  CIDSBlocking host_twin;
  host_twin.m_DNSName = Str(u"host.example");
  EXPECT_TRUE(kTypeTraits<CIDSBlocking>.IsEqual(&host, &host_twin));
  // A constructed entry has 1 in this byte, so 0 makes the twin differ. The byte takes part in
  // equality although it is not among the registered members.
  host_twin.m_btTrailer = 0;
  EXPECT_FALSE(kTypeTraits<CIDSBlocking>.IsEqual(&host, &host_twin));

  ZtUnifiedStorageContent content;
  content.m_content = Str(u"GET");
  ZtUnifiedStorageContent content_twin;
  content_twin.m_content = Str(u"GET");
  content_twin.m_dwRuntime1 = 6;
  EXPECT_TRUE(kTypeTraits<ZtUnifiedStorageContent>.IsEqual(&content, &content_twin));
  content_twin.m_uriLen.m_bIsNormal = 1;
  EXPECT_FALSE(kTypeTraits<ZtUnifiedStorageContent>.IsEqual(&content, &content_twin));
}

// There are two sources of initial values and they disagree on m_dwStatus: the constructor gives
// 0, the registered default is 0xFFFFFFFF. Which one a reader ends up with depends on whether the
// rule's entry is there at all, so making the two agree would change what incomplete messages
// mean.
TEST(IdsRules, ConstructedHostRuleAgainstRegisteredDefaults) {
  EXPECT_EQ(CIDSWinLogRule{}.m_dwStatus, 0u);

  CIDSWinLogRule reset = WinLogRule();
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(reset.m_dwStatus, 0xFFFFFFFFu);
  EXPECT_EQ(reset.m_rid, 0u);  // the base part too
  EXPECT_TRUE(reset.m_usDescription.empty());

  // A missing rule is a constructed one; a rule present without the status takes the
  // registered default.
  const uint32_t rule_key = MemberKey("m_IDSWinLogRule", "CIDSWinLogRule");
  CTL_SET_IDS_RULE missing;
  // The 9 has to vanish. An absent member is actively set to a constructed rule and does not keep
  // what the receiver held before.
  missing.m_IDSWinLogRule.m_dwStatus = 9;
  ASSERT_EQ(Read(EmptyRecord("CTL_SET_IDS_RULE"), &missing, "CTL_SET_IDS_RULE"), Status(kStatusOk));
  EXPECT_EQ(missing.m_IDSWinLogRule.m_dwStatus, 0u);
  CTL_SET_IDS_RULE partial;
  // Here the message does contain the rule's entry, but with an empty body. The rule is then read
  // member by member, and each one that is not found takes its registered default, hence
  // 0xFFFFFFFF and not 0.
  ASSERT_EQ(Read(TopLevel("CTL_SET_IDS_RULE", Entry(0, Entry(rule_key, {}))), &partial,
                 "CTL_SET_IDS_RULE"),
            Status(kStatusOk));
  EXPECT_EQ(partial.m_IDSWinLogRule.m_dwStatus, 0xFFFFFFFFu);

  // New elements of a rule array are constructed rules.
  ZtArray<CIDSWinLogRule> rules;
  ASSERT_EQ(rules.Resize(2, rules.Position(0)), Status(kStatusOk));
  EXPECT_EQ(rules[1].m_dwStatus, 0u);
  EXPECT_EQ(rules[1].m_EventId.count(), 0);
}

// The same split as for the host rule, shown on nested texts: constructed addresses and ports say
// "any", registered defaults leave them empty. The attack type is 107 either way, so it cannot
// tell the two routes apart.
TEST(IdsRules, ConstructedNetworkRuleAgainstRegisteredDefaults) {
  const auto texts = [](const CIDSNetTrafficRule& r) {
    return std::vector<std::u16string>{Text(r.m_SrcIpAddr.m_Str), Text(r.m_SrcPort.m_Str),
                                       Text(r.m_TgtIpAddr.m_Str), Text(r.m_TgtPort.m_Str)};
  };
  const std::vector<std::u16string> any(4, u"any");
  const std::vector<std::u16string> empty(4, u"");

  const CIDSNetTrafficRule constructed;
  EXPECT_EQ(texts(constructed), any);
  EXPECT_EQ(constructed.m_attackType, ZtAttackType{107});

  CIDSNetTrafficRule reset;
  // Moved off 107 first, as otherwise the check after the reset would pass even if the reset
  // ignored this member.
  reset.m_attackType = ZtAttackType{1};
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(texts(reset), empty);
  EXPECT_EQ(reset.m_attackType, ZtAttackType{107});

  const uint32_t rule_key = MemberKey("m_netRule", "CIDSNetTrafficRule");
  CTL_SET_IDS_NET_RULE missing;
  ASSERT_EQ(Read(EmptyRecord("CTL_SET_IDS_NET_RULE"), &missing, "CTL_SET_IDS_NET_RULE"),
            Status(kStatusOk));
  EXPECT_EQ(texts(missing.m_netRule), any);
  CTL_SET_IDS_NET_RULE partial;
  ASSERT_EQ(Read(TopLevel("CTL_SET_IDS_NET_RULE", Entry(0, Entry(rule_key, {}))), &partial,
                 "CTL_SET_IDS_NET_RULE"),
            Status(kStatusOk));
  // The entry of the rule is present, so its nested addresses and ports get the registered empty
  // text. A message with no entry, as just above, gives "any".
  EXPECT_EQ(texts(partial.m_netRule), empty);
  EXPECT_EQ(partial.m_netRule.m_attackType, ZtAttackType{107});
}

// A rule array whose read fails at its second rule leaves that rule as a new one, its "any"
// texts included. Where the heap refused a request meanwhile (the new rules' texts among
// them), the read returns kStatusNoMemory instead, and every rule left is the one read or a
// new one.
TEST(IdsRules, AFailedRuleArrayReadLeavesNewRulesOrReportsTheRefusal) {
  ZtArray<CIDSNetTrafficRule> rules;
  // The array is first written with a single rule. The array header has the same size for one rule
  // or two, so the length of that output is the offset at which a second rule begins.
  ASSERT_EQ(rules.Resize(1, rules.Position(0)), Status(kStatusOk));
  rules[0].m_rid = 3001;
  rules[0].m_SrcPort.m_Str = Str(u"1024:");
  ZtBinaryArray out;
  ASSERT_EQ(WriteArray(&out, nullptr, rules), Status(kStatusOk));
  const uint32_t second = out.size();  // where the second rule's record starts
  ASSERT_EQ(rules.Append(CIDSNetTrafficRule{}), Status(kStatusOk));
  out.Reset(false);
  ASSERT_EQ(WriteArray(&out, nullptr, rules), Status(kStatusOk));
  Bytes bytes = Content(out);
  // The first rule stays readable and the second carries a tag the reader does not accept, which
  // places the failure after one good rule.
  Store32LE(bytes.data() + second + 4, 0x77);  // the second record's tag
  const CIDSNetTrafficRule constructed;
  // Round k has the k-th heap request refused, and the loop stops at the first round that needs
  // fewer than k requests. By then every request of the read has had its turn, without the test
  // having to know how many there are.
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " refused");
    ZtArray<CIDSNetTrafficRule> back;
    // Attach takes a writable buffer, so each round reads from its own copy. The copy is made
    // before FailRequest, so the test's own allocation is not the one refused.
    Bytes copy = bytes;
    ZtBinaryArray in;
    in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
    test::HeapProbe heap;
    heap.FailRequest(k);
    const Status status = ReadArray(&in, back);
    const bool refused = heap.refusals() != 0;
    // Refusals are switched off before the checks, since comparing rules and formatting a failure
    // message may need the heap themselves.
    heap.FailRequest(0);
    for (int32_t i = 0; i < back.count(); ++i) {
      // Only the first rule may be the one from the stream. Any other state, such as a rule with
      // three of its four "any" texts, equals neither side and fails.
      EXPECT_TRUE(back[i] == constructed || (i == 0 && back[i] == rules[0])) << "rule " << i;
    }
    if (!refused) {
      EXPECT_EQ(status, Status(kStatusBadData));
      // With no refusal the broken stream alone decides the result: bad data, with the rule that
      // failed still counted in the array as a new one.
      ASSERT_EQ(back.count(), 2);
      EXPECT_TRUE(back[0] == rules[0]);
      break;
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
  }
}

// A reset of a rule is whole or says why: where the heap refused a request of a default (a
// nested address or port and its "any" text), ResetToDefaults and a member's read without a
// stream give kStatusNoMemory, never OK with part of the default missing.
TEST(IdsRules, ARefusedDefaultIsReported) {
  const ZtMemberInfo* port = nullptr;
  // The member is looked up by name because ReadMember below needs its registration, not the field
  // itself. The loop variable is a reference, so the pointer leads to the registered entry.
  for (const ZtMemberInfo& m : FindTypeOf<CIDSNetTrafficRule>()->members()) {
    if (std::string_view(m.name()) == "m_SrcPort") port = &m;
  }
  ASSERT_NE(port, nullptr);
  const auto set = [](CIDSNetTrafficRule& rule) {
    rule.m_rid = 3001;
    rule.m_SrcPort.m_Str = Str(u"1024:");
  };
  CIDSNetTrafficRule reset_whole, read_whole;
  set(reset_whole);
  set(read_whole);
  // These two are made with the heap working and serve as the pattern of a complete result. They
  // are kept apart because the first resets the whole rule and the second goes through the single
  // member m_SrcPort.
  ASSERT_EQ(ResetToDefaults(&reset_whole), Status(kStatusOk));
  ASSERT_EQ(internal::SerializerAccess::ReadMember(*port, &read_whole, nullptr), Status(kStatusOk));
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " refused");
    // Both rules are filled before refusals start, so setting their strings cannot use up the
    // request that is meant to fail.
    CIDSNetTrafficRule reset, read;
    set(reset);
    set(read);
    test::HeapProbe heap;
    heap.FailRequest(k);
    // Both calls draw on the same countdown. If the reset makes n requests, rounds 1 to n hit the
    // reset and later ones hit the member's read, so one loop covers both paths.
    const Status reset_status = ResetToDefaults(&reset);
    const Status read_status = internal::SerializerAccess::ReadMember(*port, &read, nullptr);
    const bool refused = heap.refusals() != 0;
    heap.FailRequest(0);
    // A failed status excuses a partly reset rule, but success demands the complete default. This
    // is the check that would catch a refusal swallowed in a nested text.
    EXPECT_TRUE(reset_status.failed() || reset == reset_whole);
    EXPECT_TRUE(read_status.failed() || read == read_whole);
    if (!refused) {
      EXPECT_EQ(reset_status, Status(kStatusOk));
      EXPECT_EQ(read_status, Status(kStatusOk));
      break;
    }
    // One of the two is enough, because a refusal in one call can leave the other to finish
    // normally.
    EXPECT_TRUE(reset_status == Status(kStatusNoMemory) || read_status == Status(kStatusNoMemory));
  }
}

// A rule appended to a list by AppendNew, the heap refusing each request in turn: the rule
// given out is a whole new one, its "any" texts included, or the result is kStatusNoMemory
// with the list as it was.
TEST(IdsRules, ARuleAppendedNewIsWholeOrReportsTheRefusal) {
  const CIDSNetTrafficRule constructed;
  // The list lives outside the loop on purpose: each refused round has to leave it empty, and the
  // last round then finds exactly one rule in it.
  ZtListZtNew<CIDSNetTrafficRule> rules;
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " refused");
    CIDSNetTrafficRule* rule = nullptr;
    test::HeapProbe heap;
    heap.FailRequest(k);
    const Status status = rules.AppendNew(&rule);
    const bool refused = heap.refusals() != 0;
    heap.FailRequest(0);
    if (!refused) {
      ASSERT_EQ(status, Status(kStatusOk));
      ASSERT_EQ(rules.count(), 1u);
      EXPECT_TRUE(*rule == constructed);
      break;
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
    // The output pointer stays null on failure, so a caller cannot reach a node that was dropped
    // again.
    EXPECT_EQ(rule, nullptr);
    EXPECT_EQ(rules.count(), 0u);
    // Whatever had been allocated for the node before the refusal, its earlier texts included, has
    // been given back.
    EXPECT_EQ(heap.live_blocks(), 0u);
  }
}

TEST(IdsRules, NetworkRuleRoundTripsWithContents) {
  CIDSNetTrafficRule rule;
  rule.m_rid = 3001;
  rule.m_action = ZtRuleAction{2};
  rule.m_protocol = ZtRuleProts{6};
  rule.m_SrcPort.m_bNegative = 1;
  rule.m_SrcPort.m_Str = Str(u"1024:");
  rule.m_reference = Str(u"cve,2020-1");
  ZtUnifiedStorageContent content;
  content.m_content = Str(u"|0d 0a|");
  // A negative distance and the 0xFFFF below are values that a wrong width or sign in the member's
  // type would change on the way.
  content.m_distance = -4;
  content.m_within = 0xFFFF;
  content.m_uriLen.m_Str = Str(u"<10");
  content.m_bFastPattern = 1;
  ASSERT_EQ(rule.m_ContentList.Append(content), Status(kStatusOk));
  // The second content is left as constructed, so the round trip covers an array mixing filled and
  // untouched elements.
  ASSERT_EQ(rule.m_ContentList.Append(ZtUnifiedStorageContent{}), Status(kStatusOk));

  CTL_ADD_IDS_NET_RULE message;
  message.m_Common.m_bIsCallDebugAdmShell = 1;
  message.m_netRule = rule;
  const Bytes bytes = Write(&message, "CTL_ADD_IDS_NET_RULE");

  CTL_ADD_IDS_NET_RULE read;
  ASSERT_EQ(Read(bytes, &read, "CTL_ADD_IDS_NET_RULE"), Status(kStatusOk));
  EXPECT_EQ(read.m_Common.m_bIsCallDebugAdmShell, 1);
  EXPECT_TRUE(read.m_netRule == rule);
  ASSERT_EQ(read.m_netRule.m_ContentList.count(), 2);
  // Checked directly as well as through operator==, so these values do not rest on that operator
  // looking into the list and its nested records.
  EXPECT_EQ(read.m_netRule.m_ContentList[0].m_distance, -4);
  EXPECT_EQ(Text(read.m_netRule.m_ContentList[0].m_uriLen.m_Str), u"<10");
}

// The content owns m_pRuntimeBlock through a raw pointer. If a copy took the pointer over, two
// destructors would release the same block, so copies start with nullptr while the plain working
// number m_dwRuntime2 is copied.
TEST(IdsContents, CopiesNeverShareTheRuntimeBlock) {
  ZtUnifiedStorageContent source;
  source.m_content = Str(u"abc");
  source.m_dwRuntime2 = 4;
  ASSERT_EQ(GuardedAlloc(32, reinterpret_cast<uint8_t**>(&source.m_pRuntimeBlock)),
            Status(kStatusOk));

  ZtUnifiedStorageContent copy(source);
  EXPECT_EQ(copy.m_pRuntimeBlock, nullptr);
  // Equal although only the source has a block: the pointer does not take part in the comparison.
  EXPECT_TRUE(copy == source);
  EXPECT_EQ(copy.m_dwRuntime2, 4u);

  ZtUnifiedStorageContent assigned;
  ASSERT_EQ(GuardedAlloc(16, reinterpret_cast<uint8_t**>(&assigned.m_pRuntimeBlock)),
            Status(kStatusOk));
  assigned = source;  // its own block is released
  EXPECT_EQ(assigned.m_pRuntimeBlock, nullptr);
  EXPECT_TRUE(assigned == source);

  // Self-assignment has to be recognised before anything is released. Without that, the source
  // would free its block and end with nullptr, which the next line would show.
  const ZtUnifiedStorageContent& alias = source;
  source = alias;
  EXPECT_NE(source.m_pRuntimeBlock, nullptr);  // its own block stays its own

  // An array copy of contents leaves every block with its first owner.
  ZtArray<ZtUnifiedStorageContent> contents;
  // Append copies the content, so the array's element already has no block, and source goes on
  // owning the one it had.
  ASSERT_EQ(contents.Append(source), Status(kStatusOk));
  const ZtArray<ZtUnifiedStorageContent> copied(contents);
  EXPECT_EQ(copied[0].m_pRuntimeBlock, nullptr);
}

// The constructor gives m_sidTraffic the value 0xFFFFFFF9, the registered default is 0. As with
// the rules, an absent entry yields the constructed value and an empty one the registered default.
// The trailing byte has no registration, so it keeps the constructor's 1 on both routes.
TEST(IdsBlocking, ConstructedEntryAgainstRegisteredDefaults) {
  const CIDSBlocking constructed;
  EXPECT_EQ(constructed.m_sidTraffic, 0xFFFFFFF9u);
  EXPECT_EQ(constructed.m_btTrailer, 1);

  CIDSBlocking reset;
  reset.m_id = 5;
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(reset.m_sidTraffic, 0u);
  EXPECT_EQ(reset.m_id, 0u);
  EXPECT_EQ(reset.m_btTrailer, 1);

  const uint32_t key = MemberKey("m_IDSBlocking", "CIDSBlocking");
  CTL_ADD_IDS_BLOCKING missing;
  // A value that is neither 0xFFFFFFF9 nor 0, so the result shows that the absent entry was
  // replaced and which of the two sources supplied it.
  missing.m_IDSBlocking.m_sidTraffic = 3;
  ASSERT_EQ(Read(EmptyRecord("CTL_ADD_IDS_BLOCKING"), &missing, "CTL_ADD_IDS_BLOCKING"),
            Status(kStatusOk));
  EXPECT_EQ(missing.m_IDSBlocking.m_sidTraffic, 0xFFFFFFF9u);
  CTL_ADD_IDS_BLOCKING partial;
  ASSERT_EQ(Read(TopLevel("CTL_ADD_IDS_BLOCKING", Entry(0, Entry(key, {}))), &partial,
                 "CTL_ADD_IDS_BLOCKING"),
            Status(kStatusOk));
  EXPECT_EQ(partial.m_IDSBlocking.m_sidTraffic, 0u);
  EXPECT_EQ(partial.m_IDSBlocking.m_btTrailer, 1);
}

// In memory the trailing byte belongs to the entry, being copied and assigned with it. On the wire
// it is absent, so the receiving side has whatever its constructor put there.
TEST(IdsBlocking, TrailingByteIsCopiedButNeverCarried) {
  CIDSBlocking source;
  source.m_id = 12;
  source.m_msg = Str(u"scan");
  source.m_dtLock.bytes[6] = 0x11;
  source.m_siRemoteAddress.si_family = 2;
  source.m_btTrailer = 7;
  internal::RefCount(source) = 2;

  const CIDSBlocking copy(source);
  EXPECT_EQ(copy.m_btTrailer, 7);
  EXPECT_EQ(internal::RefCount(copy), 0);
  EXPECT_TRUE(copy == source);
  CIDSBlocking assigned;
  assigned = source;
  EXPECT_EQ(assigned.m_btTrailer, 7);
  EXPECT_TRUE(assigned == source);

  CTL_SET_IDS_BLOCKING with_seven;
  with_seven.m_IDSBlocking = source;
  // The two messages differ in the trailing byte alone, 7 against 1. Identical output therefore
  // proves that the byte is not written, wherever in the record it might have been placed.
  CTL_SET_IDS_BLOCKING with_one;
  with_one.m_IDSBlocking = source;
  with_one.m_IDSBlocking.m_btTrailer = 1;
  const Bytes bytes = Write(&with_seven, "CTL_SET_IDS_BLOCKING");
  EXPECT_EQ(bytes, Write(&with_one, "CTL_SET_IDS_BLOCKING"));

  // The entry is one struct record tagged with the member key, its 15 member entries inside.
  const std::vector<Record> records = TopRecords(bytes);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].tag, MemberKey("m_IDSBlocking", "CIDSBlocking"));
  const std::vector<Record> members = test::Entries(bytes, records[0].offset);
  ASSERT_EQ(members.size(), 15u);
  // An entry's length counts its own 8 bytes of header, so a 7-byte time gives 15, a 28-byte
  // address 36 and a 2-byte protocol 10.
  EXPECT_EQ(members[1].length, 8u + 7);   // m_dtLock
  EXPECT_EQ(members[2].length, 8u + 28);  // m_siBlockAddress
  EXPECT_EQ(members[14].length, 8u + 2);  // m_Protocol

  CTL_SET_IDS_BLOCKING read;
  ASSERT_EQ(Read(bytes, &read, "CTL_SET_IDS_BLOCKING"), Status(kStatusOk));
  // The reader's entry was constructed with 1 in the trailing byte, so it matches with_one and not
  // the message that was actually written with 7.
  EXPECT_TRUE(read.m_IDSBlocking == with_one.m_IDSBlocking);
}

// Without their registrations the pointer-holding records refuse to travel as their bytes.
TEST(IdsBlocking, RawFormIsRefusedForPointerHoldingRecords) {
  // This registry knows the two messages but not the records inside them. A plain record could
  // then be written as its raw bytes, but these hold strings, whose pointers mean nothing to a
  // reader.
  TypeRegistry local;
  local.Register<CTL_SET_IDS_BLOCKING>();
  local.Register<CTL_SET_IDS_WHITE_IP_ADDRESS>();
  const CTL_SET_IDS_BLOCKING blocking;
  const CTL_SET_IDS_WHITE_IP_ADDRESS white;
  ZtBinaryArray out;
  EXPECT_EQ(local.Serialize(blocking, &out), Status(kStatusBadData));
  EXPECT_EQ(local.Serialize(white, &out), Status(kStatusBadData));

  // A raw entry of the record's size is not taken either.
  const Bytes raw(sizeof(CIDSBlocking), 0);
  CTL_SET_IDS_BLOCKING read;
  Bytes stream = TopLevel("CTL_SET_IDS_BLOCKING",
                          Entry(0, Entry(MemberKey("m_IDSBlocking", "CIDSBlocking"), raw)));
  EXPECT_EQ(Read(stream, &read, "CTL_SET_IDS_BLOCKING", local), Status(kStatusBadData));
}

// An empty container is still written as an entry with a 12-byte header: count 0, the hash of the
// element type and the flag 1. The member is not left out, so a reader can tell an empty list from
// an absent one.
TEST(IdsLists, EmptyListsAndArraysWriteTheirHeaderOnly) {
  struct Case {
    const char* type;
    const char* member;
    const char* declared;
    const char* element;
    std::function<Bytes()> write;
  };
  // The declared types must be spelled as registered, and the spelling is not uniform: "ZtArray<
  // CIDSBlocking >" has inner spaces, "ZtArray<CIDSNetTrafficRule>" has none. MemberKey works on
  // this text, so tidying the spaces here would ask for different keys.
  const Case cases[] = {
      {"CTL_IDS_VARIABLES_LIST", "m_List", "linked_list< CIDSVariable >", "CIDSVariable",
       [] {
         const CTL_IDS_VARIABLES_LIST empty;
         return Write(&empty, "CTL_IDS_VARIABLES_LIST");
       }},
      {"CIDSWhiteAddressList", "m_List", "linked_list< CIDSWhiteIPAddress >", "CIDSWhiteIPAddress",
       [] {
         const CIDSWhiteAddressList empty;
         return Write(&empty, "CIDSWhiteAddressList");
       }},
      {"CIDSBlockingList", "m_List", "ZtArray< CIDSBlocking >", "CIDSBlocking",
       [] {
         const CIDSBlockingList empty;
         return Write(&empty, "CIDSBlockingList");
       }},
      {"TZtNetRuleList", "m_List", "ZtArray<CIDSNetTrafficRule>", "CIDSNetTrafficRule",
       [] {
         const TZtNetRuleList empty;
         return Write(&empty, "TZtNetRuleList");
       }},
  };
  for (const Case& c : cases) {
    const Bytes bytes = c.write();
    EXPECT_EQ(bytes, TopLevel(c.type, Entry(0, Entry(MemberKey(c.member, c.declared),
                                                     Words({0, NameHash(c.element), 1})))))
        << c.type;
  }
}

// Creates a variable on the heap and hands ownership to the caller, which passes it on to a list
// with PushBack. The list then deletes it, so callers must not.
CIDSVariable* NewVariable(const char16_t* name, uint32_t values) {
  auto* v = new (std::nothrow) CIDSVariable;
  EXPECT_NE(v, nullptr);
  v->m_Type = ZTIPSTypeVariable{1};
  v->m_Name = Str(name);
  v->m_Value = Str(u"[80,443]");
  for (uint32_t i = 0; i < values; ++i) {
    ZTUIPSVariableValue value;
    // Value i starts with i + 1, which makes its position recognisable in the output, and ends
    // with 0xEE in byte 86, the last of 87, so a copy cut short is noticed.
    value.bytes[0] = static_cast<uint8_t>(i + 1);
    value.bytes[86] = 0xEE;
    EXPECT_EQ(v->m_CompValue.Append(value), Status(kStatusOk));
  }
  return v;
}

// Collects the names from head to tail, so one comparison checks number, order and identity of the
// nodes.
std::vector<std::u16string> Names(const linked_list<CIDSVariable, 0>& list) {
  std::vector<std::u16string> names;
  for (const CIDSVariable& v : list) names.push_back(Text(v.m_Name));
  return names;
}

TEST(IdsVariables, ComputedValuesTravelAsAnUntypedArrayOfRawEntries) {
  CIDSVariable* variable = NewVariable(u"HTTP_PORTS", 3);
  CTL_IDS_VARIABLES_LIST set;
  set.m_List.PushBack(variable);
  const Bytes bytes = Write(&set, "CTL_IDS_VARIABLES_LIST");

  // Member entry, list header, then the node's struct record with its five member entries.
  const std::vector<Record> records = TopRecords(bytes);
  ASSERT_EQ(records.size(), 1u);
  // From the start of the member entry, 8 bytes of entry header and 12 of list header (count, type
  // hash, flag) lead to the first node.
  const size_t node_at = records[0].offset + 8 + 12;
  EXPECT_EQ(Bytes(bytes.begin() + records[0].offset + 8, bytes.begin() + node_at),
            Words({1, NameHash("CIDSVariable"), 1}));
  const std::vector<Record> members = test::Entries(bytes, static_cast<uint32_t>(node_at));
  const Record* comp = Find(members, MemberKey("m_CompValue", "ZtArray< ZTUIPSVariableValue >"));
  ASSERT_NE(comp, nullptr);
  // 8 bytes of entry header, 12 of array header and three values of 87 bytes: 8 + 12 + 261 = 281.
  // The values follow each other without headers of their own.
  EXPECT_EQ(comp->length, 281u);
  // Count 3 with hash 0 and flag 0 marks an untyped array, unlike the list header above, which
  // names its element type and has flag 1.
  EXPECT_EQ(Bytes(bytes.begin() + comp->offset + 8, bytes.begin() + comp->offset + 20),
            Words({3, 0, 0}));
  // The first value starts 20 bytes into the entry and the next 87 bytes later. NewVariable put i
  // + 1 = 2 into the first byte of the value with index 1.
  EXPECT_EQ(bytes[comp->offset + 20 + 87], 2);  // the second entry's first byte

  CTL_IDS_VARIABLES_LIST read;
  ASSERT_EQ(Read(bytes, &read, "CTL_IDS_VARIABLES_LIST"), Status(kStatusOk));
  ASSERT_EQ(Names(read.m_List), std::vector<std::u16string>{u"HTTP_PORTS"});
  const CIDSVariable& got = *read.m_List.begin();
  ASSERT_EQ(got.m_CompValue.count(), 3);
  // The original is still owned by set, which has to stay alive up to this comparison.
  EXPECT_TRUE(got.m_CompValue == variable->m_CompValue);
  EXPECT_EQ(got.m_Type, ZTIPSTypeVariable{1});

  // An entry typed as a registered record is not a computed value.
  CIDSVariable target;
  // The data would be long enough for one value, so only the typed header, flag 1 with the hash of
  // a record, can be the reason for the refusal.
  Bytes typed = Words({1, NameHash("CIDSVariable"), 1}) + Bytes(87, 0);
  ZtBinaryArray in;
  in.Attach(typed.data(), static_cast<uint32_t>(typed.size()));
  EXPECT_EQ(ReadArray(&in, target.m_CompValue), Status(kStatusBadData));
  // Two announced entries with only one and a half present.
  Bytes short_data = Words({2, 0, 0}) + Bytes(87 + 40, 1);
  // Attaching again gives the same array object new data, so the second read starts at the new
  // header and not where the failed one stopped.
  in.Attach(short_data.data(), static_cast<uint32_t>(short_data.size()));
  EXPECT_EQ(ReadArray(&in, target.m_CompValue), Status(kStatusBadData));
}

TEST(IdsVariables, NewComputedValuesAreZeroEvenInReusedStorage) {
  ZtArray<ZTUIPSVariableValue> values;
  ZTUIPSVariableValue dirty;
  std::memset(dirty.bytes, 0x5A, sizeof(dirty.bytes));
  ASSERT_EQ(values.Append(dirty), Status(kStatusOk));
  // Shrinking to 0 drops the element but may keep the storage, with the 0x5A bytes still in it.
  // Growing again can land on the same memory, so the new element must be cleared explicitly.
  ASSERT_EQ(values.Resize(0, values.Position(0)), Status(kStatusOk));
  ASSERT_EQ(values.Resize(1, values.Position(0)), Status(kStatusOk));
  EXPECT_TRUE(values[0] == ZTUIPSVariableValue{});
}

// A list value as the codec reads it: the header, then `nodes` written by a peer.
Bytes ListValue(uint32_t count, uint32_t hash, uint32_t flag, const Bytes& nodes) {
  return Words({count, hash, flag}) + nodes;
}

// Serializes a list of two variables and cuts off its 12-byte header, leaving just the node
// records. ListValue can then put a header of its own before them, including one whose count or
// type does not fit. The local list deletes both nodes on return.
Bytes TwoVariableNodes() {
  linked_list<CIDSVariable, 0> two;
  two.PushBack(NewVariable(u"A", 1));
  two.PushBack(NewVariable(u"B", 0));
  ZtBinaryArray out;
  EXPECT_EQ(WriteLinkedList(&out, nullptr, two), Status(kStatusOk));
  const Bytes value = Content(out);
  return Bytes(value.begin() + 12, value.end());
}

// A list is replaced in two stages, and the names left behind show where the reader stopped. A
// header that is refused leaves the old nodes alone. Once the header is accepted the old nodes go,
// and a failure after that keeps the nodes read so far.
TEST(IdsVariables, ListReaderErrors) {
  const uint32_t hash = NameHash("CIDSVariable");
  struct Case {
    const char* what;
    Bytes value;
    Status status;
    std::vector<std::u16string> names;
  };
  const Bytes nodes = TwoVariableNodes();
  const std::vector<std::u16string> kept = {u"X", u"Y", u"Z"};
  // Flag 0 is refused even with count 0, although untyped arrays of plain values use just such a
  // header: nodes of a list must be typed. The short header has 8 of its 12 bytes. Five announced
  // nodes with two present give bad data, yet A and B stay in the list.
  const Case cases[] = {
      {"typed flag 0", ListValue(0, 0, 0, {}), Status(kStatusBadData), kept},
      {"another type's hash", ListValue(1, NameHash("CIDSWhiteIPAddress"), 1, nodes),
       Status(kStatusBadData), kept},
      {"a header cut short", Words({2, hash}), Status(kStatusBadData), kept},
      {"count 0", ListValue(0, hash, 1, {}), Status(kStatusOk), {}},
      {"two nodes", ListValue(2, hash, 1, nodes), Status(kStatusOk), {u"A", u"B"}},
      {"five announced, two present",
       ListValue(5, hash, 1, nodes),
       Status(kStatusBadData),
       {u"A", u"B"}},
  };
  for (const Case& c : cases) {
    linked_list<CIDSVariable, 0> list;
    // Three old nodes, more than any case delivers, so leftovers would be visible in the names.
    for (const char16_t* name : {u"X", u"Y", u"Z"}) list.PushBack(NewVariable(name, 0));
    // The cases are const and Attach wants writable bytes, hence the copy.
    Bytes value = c.value;
    ZtBinaryArray in;
    in.Attach(value.data(), static_cast<uint32_t>(value.size()));
    EXPECT_EQ(ReadLinkedList(&in, list), c.status) << c.what;
    EXPECT_EQ(Names(list), c.names) << c.what;
  }
}

TEST(IdsVariables, CopiesAreUnlinkedAndListCopiesKeepTheOrder) {
  CTL_IDS_VARIABLES_LIST source;
  source.m_List.PushBack(NewVariable(u"A", 2));
  source.m_List.PushBack(NewVariable(u"B", 0));
  // A reference to a node inside the list, so that the copies below are taken from an object that
  // has an owner and neighbours.
  CIDSVariable& first = *source.m_List.begin();
  first.m_bUserModifiedRule = 1;
  // Set by hand to see that the copy does not take it over. No holder stands behind this count.
  internal::RefCount(first) = 1;

  const CIDSVariable copy(first);
  EXPECT_EQ(copy.owner(), nullptr);
  EXPECT_EQ(copy.prev(), nullptr);
  EXPECT_EQ(internal::RefCount(copy), 0);
  EXPECT_EQ(copy.m_bUserModifiedRule, 1);
  EXPECT_TRUE(copy.m_CompValue == first.m_CompValue);

  CIDSVariable assigned;
  assigned = first;
  EXPECT_EQ(assigned.owner(), nullptr);  // assignment leaves the links alone
  EXPECT_EQ(Text(assigned.m_Name), u"A");
  // Takes back the count set by hand, before the source list deletes the node at the end of the
  // test.
  internal::RefCount(first) = 0;

  CTL_IDS_VARIABLES_LIST target;
  target.m_List.PushBack(NewVariable(u"old", 0));
  target = source;
  EXPECT_EQ(Names(target.m_List), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(Names(source.m_List), (std::vector<std::u16string>{u"A", u"B"}));
  // Copying a list creates new nodes. Had the target taken over the source's nodes, both lists
  // would delete them.
  EXPECT_NE(&*target.m_List.begin(), &first);

  // The default empties the set.
  ASSERT_EQ(ResetToDefaults(&target), Status(kStatusOk));
  EXPECT_TRUE(target.m_List.IsEmpty());
}

// A node leaves its list and goes back to the heap whichever base deletes it: the list, or
// the last shared reference.
template <class Node>
void DeleteThroughBothBases() {
  test::HeapProbe heap;
  const size_t before = heap.live_blocks();
  linked_list<Node, 0> list;
  Node* by_list = new (std::nothrow) Node;
  Node* by_count = new (std::nothrow) Node;
  Node* by_base = new (std::nothrow) Node;
  ASSERT_TRUE(by_list != nullptr && by_count != nullptr && by_base != nullptr);
  list.PushBack(by_list);
  list.PushBack(by_count);
  list.PushBack(by_base);

  {
    TPtr<Node> shared;
    shared = by_count;
  }  // the count drops to 0: the node deletes itself and leaves the list
  // The node is still linked at this point. Its destructor has to take it out of the list, or the
  // list would walk into freed memory in the next lines.
  delete static_cast<Referenceable*>(by_base);
  ASSERT_FALSE(list.IsEmpty());
  EXPECT_EQ(&*list.begin(), by_list);
  // The links form a ring through the list's head. With one node left, its next and its previous
  // are both that head, which shows that the two deleted nodes were unhooked on both sides.
  EXPECT_EQ(by_list->next(), by_list->prev());  // only the head is left beside it

  list.Clear();  // through the node base
  EXPECT_TRUE(list.IsEmpty());
  // Back to the number of blocks counted before the list existed, so each of the three nodes was
  // freed, whichever base the deletion came through.
  EXPECT_EQ(heap.live_blocks(), before);
}

TEST(IdsNodes, VariableAndWhiteAddressAreDeletedThroughEitherBase) {
  DeleteThroughBothBases<CIDSVariable>();
  DeleteThroughBothBases<CIDSWhiteIPAddress>();
}

TEST(IdsWhiteList, AddressesTravelAndDefaultToEmpty) {
  CIDSWhiteIPAddress* address = new (std::nothrow) CIDSWhiteIPAddress;
  ASSERT_NE(address, nullptr);
  address->m_id = 4;
  address->m_addr.bytes[0] = 10;
  // Byte 26 is the last of the 27 in the address, so a member written too short would lose the
  // 0x7F.
  address->m_addr.bytes[26] = 0x7F;
  address->m_Comment = Str(u"backup server");
  address->m_bSaveAttackInJournal = 1;
  CIDSWhiteAddressList list;
  list.m_List.PushBack(address);

  CTL_DEL_IDS_WHITE_IP_ADDRESS del;
  // The address is linked into the list at this moment. Assignment takes over its values but not
  // its links, which is why the message's own copy has no owner.
  del.m_IDSWhiteIPAddress = *address;
  EXPECT_EQ(del.m_IDSWhiteIPAddress.owner(), nullptr);
  const Bytes bytes = Write(&del, "CTL_DEL_IDS_WHITE_IP_ADDRESS");
  const std::vector<Record> records = TopRecords(bytes);
  ASSERT_EQ(records.size(), 1u);
  const std::vector<Record> members = test::Entries(bytes, records[0].offset);
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[1].tag, MemberKey("m_addr", "ZtNetAddr"));
  // 8 bytes of entry header and the 27 bytes of the address.
  EXPECT_EQ(members[1].length, 35u);

  CIDSWhiteAddressList read;
  ASSERT_EQ(Read(Write(&list, "CIDSWhiteAddressList"), &read, "CIDSWhiteAddressList"),
            Status(kStatusOk));
  ASSERT_FALSE(read.m_List.IsEmpty());
  const CIDSWhiteIPAddress& got = *read.m_List.begin();
  // address still belongs to list, while got is a separate node created by the reader.
  EXPECT_EQ(got.m_addr, address->m_addr);
  EXPECT_EQ(Text(got.m_Comment), u"backup server");
  EXPECT_EQ(got.m_bSaveAttackInJournal, 1);

  // The copied list has nodes of its own, so it can be destroyed independently of read, which is
  // emptied below.
  const CIDSWhiteAddressList copy(read);
  ASSERT_FALSE(copy.m_List.IsEmpty());
  EXPECT_EQ(copy.m_List.begin()->m_id, 4u);

  ASSERT_EQ(ResetToDefaults(&del), Status(kStatusOk));
  EXPECT_EQ(del.m_IDSWhiteIPAddress.m_id, 0u);
  EXPECT_EQ(del.m_IDSWhiteIPAddress.m_addr, ZtNetAddr{});
  EXPECT_TRUE(del.m_IDSWhiteIPAddress.m_Comment.empty());
  ASSERT_EQ(ResetToDefaults(&read), Status(kStatusOk));
  EXPECT_TRUE(read.m_List.IsEmpty());
}

// Ports travel as an untyped array, header {2, 0, 0}, followed directly by 2 bytes for each port
// with the low byte first: 80 is 50 00 and 443, or 0x01BB, is BB 01. The entry is 8 + 12 + 4 = 24
// bytes long, with no padding to whole words.
TEST(IdsPorts, PortStatisticsWriteTwoByteEntries) {
  CTL_IDS_CURRENT_PORT_STATISTIC stats;
  ASSERT_EQ(stats.m_InputPorts.Append(80), Status(kStatusOk));
  ASSERT_EQ(stats.m_InputPorts.Append(443), Status(kStatusOk));
  stats.m_TrafficRulesCount = 7;
  const Bytes expected =
      TopLevel("CTL_IDS_CURRENT_PORT_STATISTIC",
               Entry(0, Entry(MemberKey("m_InputPorts", "ZtArray< WORD >"),
                              Words({2, 0, 0}) + Bytes{0x50, 0x00, 0xBB, 0x01}) +
                            Entry(MemberKey("m_OutputPorts", "ZtArray< WORD >"), Words({0, 0, 0})) +
                            Entry(MemberKey("m_TrafficRulesCount", "DWORD"), U32(7))));
  EXPECT_EQ(Write(&stats, "CTL_IDS_CURRENT_PORT_STATISTIC"), expected);
}

// The name is hashed with its letters as they are, so the odd "Get" is part of the identity of
// this request. Changing it to capitals for consistency would give a different hash, and the
// lookup of that spelling finds nothing.
TEST(IdsNames, MixedCasePortStatisticRequestIsHashedAsWritten) {
  const ZtStructRegBase* type = FindType(NameHash("CTL_Get_IDS_PORT_STATISTIC"));
  ASSERT_NE(type, nullptr);
  EXPECT_STREQ(type->name(), "CTL_Get_IDS_PORT_STATISTIC");
  EXPECT_EQ(FindType(NameHash("CTL_GET_IDS_PORT_STATISTIC")), nullptr);

  const CTL_Get_IDS_PORT_STATISTIC none;
  const Bytes bytes = Write(&none, "CTL_Get_IDS_PORT_STATISTIC");
  EXPECT_EQ(bytes, EmptyRecord("CTL_Get_IDS_PORT_STATISTIC"));
  CTL_Get_IDS_PORT_STATISTIC same;
  EXPECT_EQ(Read(bytes, &same, "CTL_Get_IDS_PORT_STATISTIC"), Status(kStatusOk));
  // Bytes of one request are refused when read as another: the record carries the hash of its
  // type, and the reader checks it before it accepts the data.
  CTL_GET_IDS_VARIABLES_LIST other;
  EXPECT_EQ(Read(bytes, &other, "CTL_GET_IDS_VARIABLES_LIST"), Status(kStatusBadData));
}

}  // namespace
}  // namespace zt
