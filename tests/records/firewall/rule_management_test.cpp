// Filter-rule management, list and property-value messages: the rule a message carries when
// it has none against a rule that lacks members, lists that own their elements, property
// values, and the audit-policy notification's 32-bit value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/firewall/rule_management.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::Content;
using test::Items;
using test::Member;
using test::Struct;
using test::Text;
using test::TopLevel;
using test::U32;
using test::operator+;

// Sends rule, list and property-value messages through the serializer and checks what arrives.
// Most tests follow one path: build a record with a small helper, write it, read the bytes into a
// second record, compare, and often reset. Where replacement matters, the second record is filled
// with stale content first, so that anything the read fails to replace shows up. Templates run the
// same steps for several message types, and the KeyOf overloads let different element types be
// compared by one function.
ZtFilterRule DirtyRule() {
  ZtFilterRule rule;
  // These values differ from those of a constructed rule, for example Mandat 5 against 0xFFFFFFFF
  // and NetProfile 1 against 0xFF, so a member left over from here fails ExpectConstructedRule.
  EXPECT_EQ(rule.Desc.Assign(u"old"), Status(kStatusOk));
  rule.Enabled = 1;
  rule.Permit = 1;
  rule.Mandat = 5;
  rule.PacketDirect = PacketDir{0};
  rule.NetProfile = 1;
  rule.Schedule = ZtScheduleUser{};
  return rule;
}

// Describes what the constructor gives, which is not what the registered defaults give: Enabled
// and Permit are 0 here but 1 by registration, and each day is kOpenDay here but 0 by
// registration.
void ExpectConstructedRule(const ZtFilterRule& rule) {
  EXPECT_TRUE(rule.Desc.empty());
  EXPECT_EQ(rule.Enabled, 0);
  EXPECT_EQ(rule.Permit, 0);
  EXPECT_EQ(rule.Mandat, 0xFFFFFFFFu);
  EXPECT_EQ(rule.PacketDirect, PacketDir{2});
  EXPECT_EQ(rule.NetProfile, 0xFFu);
  for (size_t day = 0; day < 7; ++day) {
    EXPECT_EQ(rule.Schedule.m_ztSchedule[day], ZtFilterRule::kOpenDay) << day;
  }
}

// A message of type M whose rule is missing gets a constructed rule, whether it is reset by
// name or read without member records; a rule that is present but empty takes the rule's
// own registered defaults instead.
template <class M>
void ExpectRuleDefaults(const char* type) {
  SCOPED_TRACE(type);
  // Sets the baseline: a message that has just been constructed already carries a constructed
  // rule.
  ExpectConstructedRule(M{}.Rule);

  M reset;
  reset.Rule = DirtyRule();
  // With a null stream there is nothing to read, so the call acts as a reset chosen by the type's
  // name.
  ASSERT_EQ(DeserializeByName(&reset, nullptr, type), Status(kStatusOk));
  ExpectConstructedRule(reset.Rule);

  M missing;
  missing.Rule = DirtyRule();
  // The stream names the message but has no entry for Rule, so the stale rule must give way to a
  // constructed one, as in the reset.
  ASSERT_EQ(test::Read(TopLevel(type, Struct({})), &missing, type), Status(kStatusOk));
  ExpectConstructedRule(missing.Rule);

  M present;
  present.Rule = DirtyRule();
  // An entry with the right key and no content: the rule counts as present, and each of its
  // members is missing.
  const Bytes empty_rule = test::Entry(MemberKey("Rule", "ZtFilterRule"), Bytes{});
  ASSERT_EQ(test::Read(TopLevel(type, Struct({empty_rule})), &present, type), Status(kStatusOk));
  EXPECT_TRUE(present.Rule.Desc.empty());
  // From here on the values are the rule's own registered defaults. A constructed rule would have
  // 0 for Enabled and Permit, and kOpenDay for each day.
  EXPECT_EQ(present.Rule.Enabled, 1);
  EXPECT_EQ(present.Rule.Permit, 1);
  EXPECT_EQ(present.Rule.Mandat, 0xFFFFFFFFu);
  EXPECT_EQ(present.Rule.NetProfile, 0xFFu);
  for (size_t day = 0; day < 7; ++day) EXPECT_EQ(present.Rule.Schedule.m_ztSchedule[day], 0u);
}

TEST(RuleMessages, AMissingRuleIsAConstructedRuleAPresentOneTakesTheRulesDefaults) {
  // The type is passed twice, as a template argument and as text, because the functions called by
  // name look it up by its string; the two must match.
  ExpectRuleDefaults<CTL_FW_SET_ZTFILTERRULE>("CTL_FW_SET_ZTFILTERRULE");
  ExpectRuleDefaults<CTL_FW_RESOLVE_ZTFILTERRULE>("CTL_FW_RESOLVE_ZTFILTERRULE");
  ExpectRuleDefaults<CTL_FW_INSERT_ZTFILTERRULE>("CTL_FW_INSERT_ZTFILTERRULE");
}

TEST(RuleMessages, ARuleTravelsWithItsValuesAndItsRuntimeWordsStayHome) {
  CTL_FW_SET_ZTFILTERRULE sent;
  ASSERT_EQ(sent.Rule.Desc.Assign(u"allow dns"), Status(kStatusOk));
  sent.Rule.RID = 42;
  sent.Rule.Enabled = 1;
  // Set to a non-zero value so that its absence from the stream can be seen on the other side.
  sent.Rule.RuntimeWord1 = 7;
  CTL_FW_SET_ZTFILTERRULE received;
  ASSERT_EQ(test::Read(test::Write(sent), received), Status(kStatusOk));
  // Holds although RuntimeWord1 is 7 in one rule and 0 in the other, so the comparison leaves that
  // word out and it has to be checked separately.
  EXPECT_TRUE(received.Rule == sent.Rule);
  EXPECT_EQ(received.Rule.RuntimeWord1, 0u);

  // A copy of the message takes the runtime words along.
  CTL_FW_SET_ZTFILTERRULE copy;
  copy = sent;
  EXPECT_EQ(copy.Rule.RuntimeWord1, 7u);
  EXPECT_EQ(Text(copy.Rule.Desc), u"allow dns");
}

TEST(RuleMessages, TheVCenterRulesResetEmptiesBothListsAndKeepsTheCount) {
  CTL_FW_SET_VCENTER_RULES message;
  // Sets the count by hand to a value that a reset which rebuilt the whole record would lose.
  internal::RefCount(message.rules) = 2;
  ASSERT_EQ(message.rules.trustedIpList.Append(0x0100007F), Status(kStatusOk));
  VCSimpleFwRule simple;
  ASSERT_EQ(simple.description.Assign(u"vm"), Status(kStatusOk));
  // The list gets its own copy, so the local rule can go out of scope on its own.
  ASSERT_EQ(message.rules.simpleRuleList.AppendCopy(&simple), Status(kStatusOk));
  ASSERT_EQ(test::Reset(message), Status(kStatusOk));
  EXPECT_EQ(message.rules.trustedIpList.count(), 0);
  EXPECT_EQ(message.rules.simpleRuleList.count(), 0u);
  // The count says how many pointers hold the record, not what it contains, so emptying the lists
  // must not change it.
  EXPECT_EQ(internal::RefCount(message.rules).load(), 2);
  // Takes back the count set by hand, since no pointer really holds the record when the message is
  // destroyed.
  internal::RefCount(message.rules) = 0;
}

// Makes a rule that can be told apart by its id and text, the two values KeyOf compares. The check
// is EXPECT because the function returns a value.
ZtFilterRule Rule(DWORD rid, const char16_t* desc) {
  ZtFilterRule rule;
  rule.RID = rid;
  EXPECT_EQ(rule.Desc.Assign(desc), Status(kStatusOk));
  return rule;
}
ZtFwFilter Filter(DWORD id, const char16_t* name) {
  ZtFwFilter filter;
  filter.m_id = id;
  EXPECT_EQ(filter.m_Name.Assign(name), Status(kStatusOk));
  return filter;
}
ZtFwException Exception(BOOL enabled, const char16_t* url) {
  ZtFwException exception;
  exception.m_enabled = enabled;
  EXPECT_EQ(exception.m_URL.Assign(url), Status(kStatusOk));
  return exception;
}

using Key = std::pair<std::u16string, uint32_t>;
// Each overload reduces an element to one text and one number, which lets Keys and the list
// template treat rules, filters and exceptions alike.
Key KeyOf(const ZtFilterRule& r) { return {Text(r.Desc), r.RID}; }
Key KeyOf(const ZtFwFilter& f) { return {Text(f.m_Name), f.m_id}; }
Key KeyOf(const ZtFwException& e) { return {Text(e.m_URL), static_cast<uint32_t>(e.m_enabled)}; }

// Keeps the order of the list, so comparing two results also finds elements that were swapped,
// lost or repeated.
template <class T>
std::vector<Key> Keys(const ZtListZtNew<T>& list) {
  std::vector<Key> out;
  for (uint32_t i = 0; i < list.count(); ++i) out.push_back(KeyOf(*list.GetAt(i)));
  return out;
}

// A message whose list member holds `elements` is read into one whose list held something
// else: the list then holds exactly the elements sent. A reset deletes them all (the
// sanitizer build sees any element left behind).
template <class M, class T>
void ExpectListTravelsAndResets(ZtListZtNew<T> M::*list, const std::vector<T>& elements,
                                const T& stale) {
  SCOPED_TRACE(RecordTraits<M>::kName);
  M sent;
  // The list owns and deletes its elements, so it is given copies while the vector keeps the
  // originals.
  for (const T& element : elements)
    ASSERT_EQ(test::AddCopy(sent.*list, element), Status(kStatusOk));
  M back;
  // The stale element has to disappear in the read; if the stream's elements were added behind it,
  // the keys below would differ.
  ASSERT_EQ(test::AddCopy(back.*list, stale), Status(kStatusOk));
  ASSERT_EQ(test::Read(test::Write(sent), back), Status(kStatusOk));
  EXPECT_EQ(Keys(back.*list), Keys(sent.*list));
  ASSERT_EQ(test::Reset(back), Status(kStatusOk));
  EXPECT_EQ((back.*list).count(), 0u);
}

TEST(RuleLists, ListsTravelWholeAndAResetDeletesEveryElement) {
  // The member pointer and the stale element fix M and T. A braced list takes no part in the
  // deduction and is then converted to a vector of T.
  ExpectListTravelsAndResets(&CTL_FW_SET_RULES_LIST::FirewallRulesList,
                             {Rule(1, u"first"), Rule(2, u"second")}, Rule(9, u"stale"));
  ExpectListTravelsAndResets(&CTL_FW_SYNC_RULES_LIST::fwRules, {Rule(3, u"sync")},
                             Rule(9, u"stale"));
  ExpectListTravelsAndResets(&CTL_FW_SET_FILTERS_LIST::m_FirewallFiltersList,
                             {Filter(4, u"mail"), Filter(5, u"web")}, Filter(9, u"stale"));
  // One exception is enabled and one is not, so both values of the flag make the trip.
  ExpectListTravelsAndResets(&CTL_FW_SET_EXCEPTIONS_LIST::m_FirewallExceptionsList,
                             {Exception(1, u"update.example.com"), Exception(0, u"10.0.0.1")},
                             Exception(1, u"stale"));
}

// A rule list read back is walked as it was sent, by range-for and by the algorithms.
TEST(RuleLists, AReadRuleListIsWalkedByRangeFor) {
  CTL_FW_SET_RULES_LIST sent;
  // The text dns appears twice on purpose: the count at the end of the test expects 2.
  for (const ZtFilterRule& rule : {Rule(1, u"dns"), Rule(2, u"web"), Rule(3, u"dns")}) {
    ASSERT_EQ(test::AddCopy(sent.FirewallRulesList, rule), Status(kStatusOk));
  }
  CTL_FW_SET_RULES_LIST msg;
  ASSERT_EQ(test::Read(test::Write(sent), msg), Status(kStatusOk));
  // The const reference selects the const iterators, while the loop further down uses msg itself
  // to get elements it may change.
  const CTL_FW_SET_RULES_LIST& received = msg;
  std::vector<Key> walked;
  for (const ZtFilterRule* r : received.FirewallRulesList) walked.push_back(KeyOf(*r));
  EXPECT_EQ(walked, Keys(sent.FirewallRulesList));
  // The list yields pointers to its own elements, so this write changes the list and the const
  // walk below sees it.
  for (ZtFilterRule* r : msg.FirewallRulesList) r->Enabled = 1;
  EXPECT_TRUE(std::all_of(received.FirewallRulesList.begin(), received.FirewallRulesList.end(),
                          [](const ZtFilterRule* r) { return r->Enabled == 1; }));
  // The ranges algorithm compiles only if the list's iterators meet the C++20 input-iterator
  // requirements, which the range-for loops do not ask for.
  EXPECT_EQ(std::ranges::count_if(received.FirewallRulesList,
                                  [](const ZtFilterRule* r) { return Text(r->Desc) == u"dns"; }),
            2);
}

// A rule list read over a list that holds a rule gives back a new rule that read the
// stream's: the old rule's runtime words and its shared path arguments do not carry over,
// through the plans or member by member, over as many rules as the stream or more.
TEST(RuleLists, ARuleReadIntoAListIsANewRule) {
  CTL_FW_SET_RULES_LIST sent;
  ASSERT_EQ(test::AddCopy(sent.FirewallRulesList, Rule(1, u"sent")), Status(kStatusOk));
  const Bytes bytes = test::Write(sent);
  CTL_FW_SET_RULES_LIST fresh;
  ASSERT_EQ(test::Read(bytes, fresh), Status(kStatusOk));
  ASSERT_EQ(fresh.FirewallRulesList.count(), 1u);
  // The rule read into an empty list is the yardstick: reading over old rules must give the same
  // result. The reference stays valid because fresh is not changed again.
  const ZtFilterRule& expected = *fresh.FirewallRulesList.GetAt(0);
  ASSERT_EQ(expected.RuntimeWord1, 0u);
  ASSERT_EQ(expected.pAppPathArgs.get(), nullptr);

  // This pointer outlives the loops, so the arguments survive each round and their count can be
  // checked after the old rules are gone.
  TPtr<ZtAppPathArgs> args;
  args = new (std::nothrow) ZtAppPathArgs;
  // Two ways of reading times one or two rules held gives four rounds. With one held the number of
  // rules matches the stream; with two the read must also drop the extra rule.
  for (const bool plans : {true, false}) {
    for (const uint32_t held : {1u, 2u}) {
      SCOPED_TRACE(testing::Message()
                   << (plans ? "plans" : "member by member") << ", " << held << " held");
      CTL_FW_SET_RULES_LIST back;
      for (uint32_t i = 0; i < held; ++i) {
        ZtFilterRule old = Rule(9, u"stale");
        old.RuntimeWord1 = 5;
        old.RuntimeWord2 = 6;
        // Each old rule shares the arguments, so the count rises with every copy put into the
        // list.
        old.pAppPathArgs = args;
        ASSERT_EQ(test::AddCopy(back.FirewallRulesList, old), Status(kStatusOk));
      }
      // Remembered before the read, so that the same address can be looked for afterwards.
      const ZtFilterRule* const slot = back.FirewallRulesList.GetAt(0);
      internal::SerializerAccess::UsePlans(plans);
      const Status status = test::Read(bytes, back);
      // The plans are switched back on before the status is asserted. A failed ASSERT returns at
      // once, and the switch would otherwise stay off for the tests that run later.
      internal::SerializerAccess::UsePlans(true);
      ASSERT_EQ(status, Status(kStatusOk));
      ASSERT_EQ(back.FirewallRulesList.count(), 1u);
      const ZtFilterRule& got = *back.FirewallRulesList.GetAt(0);
      EXPECT_EQ(back.FirewallRulesList.GetAt(0), slot);  // its memory stays
      // The runtime words are checked one by one because equality of rules does not cover
      // RuntimeWord1.
      EXPECT_EQ(got.RuntimeWord1, 0u);
      EXPECT_EQ(got.RuntimeWord2, 0u);
      EXPECT_EQ(got.pAppPathArgs.get(), nullptr);
      EXPECT_TRUE(got == expected);
      EXPECT_EQ(KeyOf(got), KeyOf(expected));
      // Writing the list again must give the original bytes, so nothing of the old rule reached a
      // serialized member.
      EXPECT_EQ(test::Write(back), bytes);
      // With two rules held the count was 1 + 2 = 3 before the read. It falls back to 1 only if
      // both lost their reference, the reused one as well as the deleted one.
      EXPECT_EQ(internal::RefCount(*args).load(), 1);  // only `args` holds the old arguments
    }
  }
}

// The member keys hash the declared texts character by character: the filter and exception
// lists have a blank inside the brackets, the rule lists none.
TEST(RuleLists, MemberKeysFollowTheDeclaredTexts) {
  // The record is an untyped pointer so that different message types fit into one table; the type
  // text beside it tells the writer what it points to.
  struct Case {
    const char* type;
    const void* record;
    const char* member;
    const char* declared;
  };
  // The records are left as constructed. An empty list or array must still write an entry, which
  // is what makes its key visible.
  const CTL_FW_SET_RULES_LIST rules;
  const CTL_FW_SYNC_RULES_LIST sync;
  const CTL_FW_SET_FILTERS_LIST filters;
  const CTL_FW_SET_EXCEPTIONS_LIST exceptions;
  const CTL_OUT_GET_ZTFWRULES all;
  const CTL_GET_ZTPROPERTYVALUES get;
  const CTL_OUT_ZTPROPERTYVALUES_LIST values;
  const CTL_SET_ZTPROPERTYVALUES set;
  const CTL_OUT_SET_ZTPROPERTYVALUES_LIST results;
  const Case cases[] = {
      {"CTL_FW_SET_RULES_LIST", &rules, "FirewallRulesList", "ZtListZtNew<ZtFilterRule>"},
      {"CTL_FW_SYNC_RULES_LIST", &sync, "fwRules", "ZtListZtNew<ZtFilterRule>"},
      {"CTL_FW_SET_FILTERS_LIST", &filters, "m_FirewallFiltersList", "ZtListZtNew< ZtFwFilter >"},
      {"CTL_FW_SET_EXCEPTIONS_LIST", &exceptions, "m_FirewallExceptionsList",
       "ZtListZtNew< ZtFwException >"},
      {"CTL_OUT_GET_ZTFWRULES", &all, "Rules", "ZtArray<ZtFilterRule>"},
      {"CTL_GET_ZTPROPERTYVALUES", &get, "props", "ZtArray<ZtPropertyIdent>"},
      {"CTL_OUT_ZTPROPERTYVALUES_LIST", &values, "valuesList", "ZtListZtNew<ZT_PROPERTY_VALUE>"},
      {"CTL_SET_ZTPROPERTYVALUES", &set, "props", "ZtListZtNew<ZT_PROPERTY_VALUE>"},
      {"CTL_OUT_SET_ZTPROPERTYVALUES_LIST", &results, "results", "ZtArray<NTSTATUS>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The entry is looked up by a key made from the member name and the declared type text. A
    // single differing character, such as a blank, gives another key, and the result is empty.
    EXPECT_FALSE(
        test::EntryOf(test::Write(c.record, c.type), MemberKey(c.member, c.declared)).empty());
  }
}

TEST(PropertyValues, ANewValueIsEmptyAtTheInitialGranularity) {
  const ZT_PROPERTY_VALUE value;
  EXPECT_EQ(value.type, ZtPropertyType{0});
  EXPECT_EQ(value.prop, ZtPropertyIdent{0});
  EXPECT_EQ(value.value.size(), 0u);
  EXPECT_EQ(value.value.cursor(), 0u);
  EXPECT_FALSE(value.value.IsAttached());
  EXPECT_EQ(value.value.granularity(), 256u);
}

// The bytes are copied into the value, since callers pass temporaries that are gone once the call
// is complete. An empty vector may hand over a null pointer with length 0, and that call must
// succeed too.
ZT_PROPERTY_VALUE Value(uint32_t type, uint32_t prop, const Bytes& bytes) {
  ZT_PROPERTY_VALUE v;
  v.type = ZtPropertyType{type};
  v.prop = ZtPropertyIdent{prop};
  EXPECT_EQ(v.value.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size())),
            Status(kStatusOk));
  return v;
}

void ExpectSameValues(const ZtListZtNew<ZT_PROPERTY_VALUE>& got,
                      const ZtListZtNew<ZT_PROPERTY_VALUE>& sent) {
  // Asserted before the loop, because GetAt(i) on the received list is only meaningful when it has
  // as many elements as the sent one.
  ASSERT_EQ(got.count(), sent.count());
  for (uint32_t i = 0; i < sent.count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got.GetAt(i)->type, sent.GetAt(i)->type);
    EXPECT_EQ(got.GetAt(i)->prop, sent.GetAt(i)->prop);
    EXPECT_EQ(Content(got.GetAt(i)->value), Content(sent.GetAt(i)->value));
  }
}

TEST(PropertyValues, ValuesAndListsTravelWhole) {
  // One value: its kind, property and bytes, exactly.
  CTL_SET_ZTPROPERTYVALUE one;
  // The data ends in a zero byte, which would be lost if the bytes were handled as text.
  one.value = Value(3, 0x01020304, {0xDE, 0xAD, 0xBE, 0xEF, 0x00});
  // The expected stream is built by hand: one entry for the value, and inside it the kind, the
  // property and the data, which is a length of 5 followed by the five bytes.
  const Bytes expected = Struct({test::Entry(
      MemberKey("value", "ZT_PROPERTY_VALUE"),
      Member("type", "ZtPropertyType", U32(3)) +
          Member("prop", "ZtPropertyIdent", U32(0x01020304)) +
          Member("value", "ZtBinaryArray", U32(5) + Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x00}))});
  EXPECT_EQ(test::Write(one), TopLevel("CTL_SET_ZTPROPERTYVALUE", expected));
  CTL_SET_ZTPROPERTYVALUE one_back;
  ASSERT_EQ(test::Read(test::Write(one), one_back), Status(kStatusOk));
  EXPECT_EQ(one_back.value.type, ZtPropertyType{3});
  EXPECT_EQ(one_back.value.prop, ZtPropertyIdent{0x01020304});
  EXPECT_EQ(Content(one_back.value.value), (Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x00}));
  ASSERT_EQ(test::Reset(one_back), Status(kStatusOk));
  EXPECT_EQ(one_back.value.type, ZtPropertyType{0});
  EXPECT_EQ(one_back.value.value.size(), 0u);

  CTL_GET_ZTPROPERTYVALUES get;
  ASSERT_EQ(get.props.Append(ZtPropertyIdent{7}), Status(kStatusOk));
  // All 32 bits are set, so an identifier that was cut short or sign-extended on the way would not
  // compare equal.
  ASSERT_EQ(get.props.Append(ZtPropertyIdent{0xFFFFFFFF}), Status(kStatusOk));
  CTL_GET_ZTPROPERTYVALUES get_back;
  ASSERT_EQ(test::Read(test::Write(get), get_back), Status(kStatusOk));
  EXPECT_EQ(Items(get_back.props),
            (std::vector<ZtPropertyIdent>{ZtPropertyIdent{7}, ZtPropertyIdent{0xFFFFFFFF}}));

  CTL_SET_ZTPROPERTYVALUES set;
  ASSERT_EQ(test::AddCopy(set.props, Value(1, 10, {1})), Status(kStatusOk));
  // A value without bytes stands between two that have some, so the read must keep an empty
  // element in its place and start the next one at the right spot.
  ASSERT_EQ(test::AddCopy(set.props, Value(2, 20, {})), Status(kStatusOk));
  ASSERT_EQ(test::AddCopy(set.props, Value(3, 30, {4, 5, 6})), Status(kStatusOk));
  CTL_SET_ZTPROPERTYVALUES set_back;
  ASSERT_EQ(test::Read(test::Write(set), set_back), Status(kStatusOk));
  ExpectSameValues(set_back.props, set.props);
  // The same list under the reply's name and member.
  CTL_OUT_ZTPROPERTYVALUES_LIST reply;
  // The reply gets elements of its own, so each of the two lists deletes only what it holds.
  ASSERT_EQ(reply.valuesList.CopyFrom(set.props), Status(kStatusOk));
  CTL_OUT_ZTPROPERTYVALUES_LIST reply_back;
  ASSERT_EQ(test::Read(test::Write(reply), reply_back), Status(kStatusOk));
  ExpectSameValues(reply_back.valuesList, set.props);

  CTL_OUT_SET_ZTPROPERTYVALUES_LIST results;
  ASSERT_EQ(results.results.Append(0), Status(kStatusOk));
  // NTSTATUS is a signed 32-bit type, so a value with the top bit set is negative and must come
  // back with the same bits.
  ASSERT_EQ(results.results.Append(static_cast<NTSTATUS>(0xC0000022u)), Status(kStatusOk));
  CTL_OUT_SET_ZTPROPERTYVALUES_LIST results_back;
  ASSERT_EQ(test::Read(test::Write(results), results_back), Status(kStatusOk));
  EXPECT_EQ(Items(results_back.results),
            (std::vector<NTSTATUS>{0, static_cast<NTSTATUS>(0xC0000022u)}));
}

// A value whose buffer is attached to memory it does not own: the list's copy is a second
// view, and deleting the list's elements leaves that memory alone.
TEST(PropertyValues, DeletingAnElementNeverFreesMemoryItsBufferIsAttachedTo) {
  // Lives on the stack and outside the inner block, so it outlasts the list. Freeing it through an
  // element would be an error, because it never came from the heap.
  uint8_t outside[4] = {9, 8, 7, 6};
  ZT_PROPERTY_VALUE viewer;
  viewer.value.Attach(outside, sizeof(outside));
  {
    CTL_SET_ZTPROPERTYVALUES set;
    ASSERT_EQ(test::AddCopy(set.props, viewer), Status(kStatusOk));
    // This element owns its bytes, so the reset below meets one buffer it has to free and one it
    // must leave alone.
    ASSERT_EQ(test::AddCopy(set.props, Value(1, 1, {1, 2})), Status(kStatusOk));
    EXPECT_TRUE(set.props.GetAt(0)->value.IsAttached());
    // The address is the same, so copying an attached value made another view and not a copy of
    // the four bytes.
    EXPECT_EQ(set.props.GetAt(0)->value.data(), outside);
    ASSERT_EQ(test::Reset(set), Status(kStatusOk));
    EXPECT_EQ(set.props.count(), 0u);
    // Adds the view again after the reset, so that the list's destructor is tried as well as the
    // reset.
    ASSERT_EQ(test::AddCopy(set.props, viewer), Status(kStatusOk));
  }  // the list deletes its element here
  // Reads the memory after both deletions; the four bytes must still be what they were at the
  // start.
  EXPECT_EQ(Bytes(outside, outside + 4), (Bytes{9, 8, 7, 6}));
}

TEST(AuditPolicyNotice, ThePolicyTravelsAsAFourByteValueThatIsNeverAnAddress) {
  ZtToFirewallChangeAuditPolicy notice;
  // The brace form refuses narrowing, so this line would not compile if the member were a raw
  // pointer or a 64-bit integer.
  EXPECT_EQ(uint32_t{notice.pFwAuditPolicy}, 0u);
  notice.pFwAuditPolicy = 0x89ABCDEF;
  notice.IsStartWindows = 1;
  // The type text in the key still has the pointer's star, but what follows is a plain four-byte
  // number. The key depends on that text, so changing it would change the stream.
  EXPECT_EQ(test::Write(notice),
            TopLevel("ZtToFirewallChangeAuditPolicy",
                     Struct({Member("pFwAuditPolicy", "const ZTFWAuditPolicy*", U32(0x89ABCDEF)),
                             Member("IsStartWindows", "bool", {1})})));

  // Whatever arrives is kept as a number, and a reset gives 0.
  ZtToFirewallChangeAuditPolicy received;
  ASSERT_EQ(test::Read(test::Write(notice), received), Status(kStatusOk));
  EXPECT_EQ(uint32_t{received.pFwAuditPolicy}, 0x89ABCDEFu);
  EXPECT_EQ(received.IsStartWindows, 1);
  // Both members are non-zero before the reset, so the zeros below come from the reset and not
  // from construction.
  ASSERT_EQ(test::Reset(received), Status(kStatusOk));
  EXPECT_EQ(uint32_t{received.pFwAuditPolicy}, 0u);
  EXPECT_EQ(received.IsStartWindows, 0);
}

}  // namespace
}  // namespace zt
