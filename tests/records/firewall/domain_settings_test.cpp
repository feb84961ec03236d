// Domain firewall settings and group firewall messages: construction that never asks the
// driver against defaults that ask it three times in member order, streams that carry every
// member, the shared profile set of a copy, the two forms of a group's rule states, and the
// generated password.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "support/firewall_lists.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/firewall/domain_settings.h"
#include "zt/records/firewall/filter_messages.h"
#include "zt/records/firewall/web_ips_messages.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;

using test::Ids;
using test::Names;
using test::Text;
using test::Urls;

// A simulated driver whose current exceptions, filters and web rules are set.
class DriverWithLists {
 public:
  // Loads the three answers before a test starts. The values differ from those in Fill (web rule
  // 77 against 1, default action 2 against 1), so a result tells whether it came from the driver
  // or from the settings. A constructor can't use ASSERT, hence EXPECT. No test hands this driver
  // to the settings: it is found simply by being alive, so its scope decides whether requests are
  // answered.
  DriverWithLists() {
    CTL_FW_OUT_EXCEPTIONS exceptions;
    EXPECT_EQ(exceptions.m_ExceptionsArray.m_Exceptions.Append(test::Exception(u"driver.example")),
              Status(kStatusOk));
    EXPECT_EQ(driver.SetAnswer<CTL_FW_GET_EXCEPTIONS>(exceptions), Status(kStatusOk));
    CTL_FW_OUT_FILTERS filters;
    EXPECT_EQ(filters.m_Filters.Append(test::Filter(u"driver-mail")), Status(kStatusOk));
    EXPECT_EQ(filters.m_Filters.Append(test::Filter(u"driver-web")), Status(kStatusOk));
    EXPECT_EQ(driver.SetAnswer<CTL_FW_GET_FILTERS>(filters), Status(kStatusOk));
    CTL_FW_OUT_WEB_RULES web;
    EXPECT_EQ(web.m_rules.m_ruleArr.Append(test::WebRule(77)), Status(kStatusOk));
    web.m_rules.m_defRuleAct = FwWebAct{2};
    EXPECT_EQ(driver.SetAnswer<CTL_FW_GET_WEB_RULES>(web), Status(kStatusOk));
  }

  // The request commands the driver saw, in order.
  std::vector<uint32_t> Commands() const {
    std::vector<uint32_t> out;
    // A request's command is the NameHash of its type name, which is what the expected list below
    // is built from.
    for (const SimulatedDriver::Call& call : driver.Calls()) out.push_back(call.command);
    return out;
  }

  SimulatedDriver driver;
};

// Compared as a whole vector, so a missing, repeated or additional request fails as well as a
// wrong order.
const std::vector<uint32_t> kThreeRequestsInMemberOrder = {NameHash("CTL_FW_GET_EXCEPTIONS"),
                                                           NameHash("CTL_FW_GET_FILTERS"),
                                                           NameHash("CTL_FW_GET_WEB_RULES")};

// Settings with something in every member, built without the driver.
void Fill(DomainFwSettings& s) {
  // The constructor gives 1 for both of these, so 0 marks them as changed. ASSERT leaves only this
  // function when it fails; the calling test runs on.
  s.m_GlobalSettings.m_DefaultAllow = 0;
  s.m_GlobalSettings.m_FiltrationSetup.m_Mode = 0;
  ZtNetAdapter adapter;
  ASSERT_EQ(adapter.Name.Assign(u"eth0"), Status(kStatusOk));
  ASSERT_EQ(s.m_AdaptersAndDrivers.Adapters.Append(adapter), Status(kStatusOk));
  ASSERT_EQ(s.m_AdaptersAndDrivers.Drivers.Append(ZTUString{}), Status(kStatusOk));
  // The array needs one element before Protocols[0] can be used below.
  ASSERT_EQ(s.m_Protocols.Protocols.Resize(1, s.m_Protocols.Protocols.Position(0)),
            Status(kStatusOk));
  auto* protocol = new (std::nothrow) ZtPacketFilterProtocol;
  ASSERT_NE(protocol, nullptr);
  ASSERT_EQ(protocol->ProtocolName.Assign(u"TCP"), Status(kStatusOk));
  s.m_Protocols.Protocols[0].PushBack(protocol);
  ZtFilterRule rule;
  rule.RID = 5;
  rule.Enabled = 1;
  ASSERT_EQ(s.m_Rules.Append(rule), Status(kStatusOk));
  // The pointer holds one reference to the new set. A copy of the settings raises the count to 2,
  // as the copy test checks.
  s.m_pNetProfile = new (std::nothrow) ZtAllNetProfile;
  ASSERT_NE(s.m_pNetProfile.get(), nullptr);
  ASSERT_EQ(s.m_pNetProfile->Profiles[0].Desc.Assign(u"office"), Status(kStatusOk));
  ASSERT_EQ(s.m_ExceptionsArray.m_Exceptions.Append(test::Exception(u"own.example")),
            Status(kStatusOk));
  ASSERT_EQ(s.m_FiltersArray.m_Filters.Append(test::Filter(u"own")), Status(kStatusOk));
  ASSERT_EQ(s.m_webRules.m_ruleArr.Append(test::WebRule(1)), Status(kStatusOk));
  s.m_webRules.m_defRuleAct = FwWebAct{1};
}

// What construction gives: the global settings' constructor values, the rest empty.
void ExpectConstructed(const DomainFwSettings& s) {
  // Used both for fresh settings and after a reset that got nothing from the driver, so any change
  // to the constructor's values has to be made here too. The filters, exceptions and web rules are
  // expected empty, whatever Fill put there before.
  EXPECT_EQ(s.m_GlobalSettings.m_DefaultAllow, 1);
  EXPECT_EQ(s.m_GlobalSettings.m_FiltrationSetup.m_Mode, 1);
  EXPECT_EQ(s.m_AdaptersAndDrivers.Adapters.count(), 0);
  EXPECT_EQ(s.m_AdaptersAndDrivers.Drivers.count(), 0);
  EXPECT_EQ(s.m_Protocols.Protocols.count(), 0);
  EXPECT_EQ(s.m_Rules.count(), 0);
  EXPECT_EQ(s.m_pNetProfile.get(), nullptr);
  EXPECT_EQ(s.m_ExceptionsArray.m_Exceptions.count(), 0);
  EXPECT_EQ(s.m_FiltersArray.m_Filters.count(), 0);
  EXPECT_EQ(s.m_webRules.m_ruleArr.count(), 0);
  EXPECT_EQ(s.m_webRules.m_defRuleAct, FwWebAct{0});
}

TEST(DomainFwSettings, ConstructionNeverAsksTheDriverAResetAsksThreeTimesInMemberOrder) {
  DriverWithLists lists;
  DomainFwSettings settings;
  ExpectConstructed(settings);
  EXPECT_EQ(lists.driver.opens(), 0u);
  EXPECT_TRUE(lists.driver.Calls().empty());

  // Filling first gives the reset something to discard in each member; otherwise untouched members
  // would pass as reset ones.
  Fill(settings);
  // The count is set by hand to a value that a fresh object would not have. If the reset rebuilt
  // the whole exceptions member instead of replacing the array inside it, the 3 would be lost.
  internal::RefCount(settings.m_ExceptionsArray) = 3;
  // A second reference keeps the profile set alive past the reset. The count is 2 here, and falls
  // to 1 once the settings let go, which the last check of this test reads through this pointer.
  const TPtr<ZtAllNetProfile> profiles = settings.m_pNetProfile;
  ASSERT_EQ(ResetToDefaults(&settings), Status(kStatusOk));
  EXPECT_EQ(lists.Commands(), kThreeRequestsInMemberOrder);
  EXPECT_EQ(lists.driver.opens(), 3u);  // a channel of its own for each
  EXPECT_EQ(lists.driver.closes(), 3u);

  EXPECT_EQ(Urls(settings.m_ExceptionsArray.m_Exceptions),
            std::vector<std::u16string>{u"driver.example"});
  EXPECT_EQ(Names(settings.m_FiltersArray.m_Filters),
            (std::vector<std::u16string>{u"driver-mail", u"driver-web"}));
  EXPECT_EQ(Ids(settings.m_webRules.m_ruleArr), std::vector<DWORD>{77});
  EXPECT_EQ(settings.m_webRules.m_defRuleAct, FwWebAct{2});
  EXPECT_EQ(internal::RefCount(settings.m_ExceptionsArray).load(),
            3);  // only the array is replaced
  // Puts back the count that was set by hand, before the settings are destroyed.
  internal::RefCount(settings.m_ExceptionsArray) = 0;
  // Everything else as constructed; the profile set is released.
  EXPECT_EQ(settings.m_GlobalSettings.m_DefaultAllow, 1);
  EXPECT_EQ(settings.m_GlobalSettings.m_FiltrationSetup.m_Mode, 1);
  EXPECT_EQ(settings.m_AdaptersAndDrivers.Adapters.count(), 0);
  EXPECT_EQ(settings.m_Protocols.Protocols.count(), 0);
  EXPECT_EQ(settings.m_Rules.count(), 0);
  EXPECT_EQ(settings.m_pNetProfile.get(), nullptr);
  EXPECT_EQ(internal::RefCount(*profiles).load(), 1);
}

TEST(DomainFwSettings, WhatTheDriverCannotGiveIsLeftEmptyAndNotReported) {
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, so they convert to plain function pointers.
    void (*fault)(SimulatedDriver&);
  };
  const Case cases[] = {
      {"no device", [](SimulatedDriver& d) { d.SetOpenFails(true); }},
      {"the driver refuses",
       [](SimulatedDriver& d) {
         // Refusal is set per request type, so all three have to be named; one left out would
         // still deliver its list and break the check for empty members.
         d.FailRequest<CTL_FW_GET_EXCEPTIONS>(0xC0000022);
         d.FailRequest<CTL_FW_GET_FILTERS>(0xC0000022);
         d.FailRequest<CTL_FW_GET_WEB_RULES>(0xC0000022);
       }},
      {"damaged replies", [](SimulatedDriver& d) { d.GarbleReplies(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new driver for each case keeps one fault from carrying over into the next. The answers are
    // loaded first and the fault added after, so the empty result is due to the fault and not to a
    // lack of data.
    DriverWithLists lists;
    c.fault(lists.driver);
    DomainFwSettings settings;
    Fill(settings);
    // The reset still returns kStatusOk. A caller can't tell from the status whether the lists are
    // empty because the driver had none or because it could not be asked.
    ASSERT_EQ(ResetToDefaults(&settings), Status(kStatusOk));
    ExpectConstructed(settings);
  }
  // With no driver at all.
  DomainFwSettings settings;
  // The drivers of the loop are gone by now, so the reset finds none to open and must end in the
  // same state.
  Fill(settings);
  ASSERT_EQ(ResetToDefaults(&settings), Status(kStatusOk));
  ExpectConstructed(settings);
}

// The member entries of a written top-level record, all but the one with `key`.
Bytes EntriesWithout(const Bytes& record, uint32_t key) {
  // Walks the entries by their own lengths. The word at offset 8 counts from that offset, and
  // entries begin at 16: a value of 152 puts the end at 160. An entry opens with its total length,
  // prefix included, then its key, so a first entry of 36 bytes leads to the next at 52. It is
  // meant for records from test::Write, whose entry lengths are nonzero and so move the loop
  // forward. The result has no record header; the caller wraps it again with test::Stream.
  Bytes out;
  const uint32_t end = 8 + Load32LE(record.data() + 8);
  for (uint32_t at = 16; at < end;) {
    const uint32_t length = Load32LE(record.data() + at);
    if (Load32LE(record.data() + at + 4) != key) {
      out.insert(out.end(), record.begin() + at, record.begin() + at + length);
    }
    at += length;
  }
  return out;
}

TEST(DomainFwSettings, AStreamAsksOnlyForTheDriverBackedMembersItLacks) {
  DomainFwSettings sent;
  Fill(sent);
  // Written before the simulated driver exists, so the requests counted below can come only from
  // reading.
  const Bytes full = test::Write(sent);

  DriverWithLists lists;
  DomainFwSettings received;
  ASSERT_EQ(test::Read(full, received), Status(kStatusOk));
  EXPECT_TRUE(lists.driver.Calls().empty());  // the filtration setup travelled too
  EXPECT_EQ(received.m_GlobalSettings.m_DefaultAllow, 0);
  EXPECT_EQ(received.m_GlobalSettings.m_FiltrationSetup.m_Mode, 0);
  EXPECT_EQ(received.m_Rules.count(), 1);
  EXPECT_EQ(received.m_Rules[0].RID, 5u);
  ASSERT_EQ(received.m_Protocols.Protocols.count(), 1);
  EXPECT_EQ(Text(received.m_Protocols.Protocols[0].begin()->ProtocolName), u"TCP");
  ASSERT_NE(received.m_pNetProfile.get(), nullptr);
  // Reading builds a profile set of its own, unlike copying, which shares the pointer.
  EXPECT_NE(received.m_pNetProfile.get(), sent.m_pNetProfile.get());
  EXPECT_EQ(Text(received.m_pNetProfile->Profiles[0].Desc), u"office");
  EXPECT_EQ(Names(received.m_FiltersArray.m_Filters), std::vector<std::u16string>{u"own"});
  EXPECT_EQ(Ids(received.m_webRules.m_ruleArr), std::vector<DWORD>{1});
  // Writing the result again must reproduce the input byte for byte, which also covers the members
  // not checked one by one above.
  EXPECT_EQ(test::Write(received), full);

  // Without its filters: one request, for the filters alone.
  const Bytes no_filters = test::Stream<DomainFwSettings>(
      EntriesWithout(full, MemberKey("m_FiltersArray", "ZtFWFiltersArray")));
  // Reads into the object that already holds the filter "own". The driver's two names must replace
  // it, not join it, while the exceptions still come from the stream.
  ASSERT_EQ(test::Read(no_filters, received), Status(kStatusOk));
  EXPECT_EQ(lists.Commands(), std::vector<uint32_t>{NameHash("CTL_FW_GET_FILTERS")});
  EXPECT_EQ(Names(received.m_FiltersArray.m_Filters),
            (std::vector<std::u16string>{u"driver-mail", u"driver-web"}));
  EXPECT_EQ(Urls(received.m_ExceptionsArray.m_Exceptions),
            std::vector<std::u16string>{u"own.example"});
}

TEST(DomainFwSettings, ACopySharesTheProfileSetAndCopiesEverythingElse) {
  DomainFwSettings source;
  Fill(source);
  DomainFwSettings target;
  // The target gets counts of its own, 2, 4 and 5, all different, so that a count copied or reset
  // by the assignment would show, and show where. A reference count belongs to the object's place,
  // not to its value.
  internal::RefCount(target.m_FiltersArray) = 2;
  internal::RefCount(target.m_webRules) = 4;
  internal::RefCount(target.m_GlobalSettings) = 5;
  target = source;

  EXPECT_EQ(target.m_pNetProfile.get(), source.m_pNetProfile.get());
  EXPECT_EQ(internal::RefCount(*source.m_pNetProfile).load(), 2);
  // The change is made through the source after the copy, so seeing it in the target proves that
  // there is one set and not two equal ones.
  ASSERT_EQ(source.m_pNetProfile->Profiles[1].Desc.Assign(u"home"), Status(kStatusOk));
  EXPECT_EQ(Text(target.m_pNetProfile->Profiles[1].Desc), u"home");  // seen through the copy

  // The rest is the copy's own: later changes to the source do not reach it.
  EXPECT_EQ(test::Write(target), test::Write(source));
  ASSERT_EQ(source.m_FiltersArray.m_Filters.Append(test::Filter(u"later")), Status(kStatusOk));
  source.m_Rules[0].RID = 6;
  // The list's nodes must have been copied too; had the target taken over the pointers, it would
  // now read UDP.
  ASSERT_EQ(source.m_Protocols.Protocols[0].begin()->ProtocolName.Assign(u"UDP"),
            Status(kStatusOk));
  EXPECT_EQ(Names(target.m_FiltersArray.m_Filters), std::vector<std::u16string>{u"own"});
  EXPECT_EQ(target.m_Rules[0].RID, 5u);
  EXPECT_EQ(Text(target.m_Protocols.Protocols[0].begin()->ProtocolName), u"TCP");
  EXPECT_EQ(target.m_webRules.m_defRuleAct, FwWebAct{1});
  // The shared parts keep their own counts.
  EXPECT_EQ(internal::RefCount(target.m_FiltersArray).load(), 2);
  EXPECT_EQ(internal::RefCount(target.m_webRules).load(), 4);
  EXPECT_EQ(internal::RefCount(target.m_GlobalSettings).load(), 5);
  // The counts set by hand go back to zero before the target is destroyed.
  internal::RefCount(target.m_FiltersArray) = 0;
  internal::RefCount(target.m_webRules) = 0;
  internal::RefCount(target.m_GlobalSettings) = 0;

  // Assigned to itself, through an alias, it keeps everything.
  const Bytes before = test::Write(target);
  // Going through a reference keeps compilers from warning about a plain self-assignment. An
  // assignment that cleared its target first would lose the lists here, and one that released the
  // profile set too early would upset the count of 2.
  DomainFwSettings& alias = target;
  target = alias;
  EXPECT_EQ(test::Write(target), before);
  EXPECT_EQ(internal::RefCount(*source.m_pNetProfile).load(), 2);
}

// Default handling depends on the level. Resetting the outer message, or reading it without its
// settings member, gives constructed settings and leaves the driver alone. Once the member is
// present, the settings decode their own members, and the three driver-backed ones missing from
// the stream are asked for.
TEST(SyncFirewall, AMissingConfigurationIsAConstructedOneAPresentOneAsksTheDriver) {
  DriverWithLists lists;
  ZtSyncFirewall reset;
  Fill(reset.settings);
  ASSERT_EQ(test::Reset(reset), Status(kStatusOk));
  ExpectConstructed(reset.settings);

  ZtSyncFirewall missing;
  Fill(missing.settings);
  ASSERT_EQ(test::Read(test::EmptyRecord("ZtSyncFirewall"), missing), Status(kStatusOk));
  ExpectConstructed(missing.settings);
  // Covers both the reset and the read above, as the two ran under the same driver. It has to
  // stand before the next read, which does open it.
  EXPECT_EQ(lists.driver.opens(), 0u);
  EXPECT_TRUE(lists.driver.Calls().empty());

  // A configuration that is present but empty takes its own members' defaults.
  ZtSyncFirewall present;
  // The settings entry is there but carries no payload, so none of its members is found and all
  // three requests follow.
  ASSERT_EQ(test::Read(test::Stream<ZtSyncFirewall>(
                           test::Entry(MemberKey("settings", "DomainFwSettings"), Bytes{})),
                       present),
            Status(kStatusOk));
  EXPECT_EQ(lists.Commands(), kThreeRequestsInMemberOrder);
  EXPECT_EQ(Names(present.settings.m_FiltersArray.m_Filters).size(), 2u);
}

// A filters array does not by itself lead to a request: DomainFwSettings asks the driver for its
// filters, these group messages do not. The driver is present and has two filters to give, so an
// unwanted request would show both in the counts and in opens().
TEST(GroupMessages, FilterArraysAreNeverFilledFromTheDriver) {
  DriverWithLists lists;
  SS_OUT_FW_GET_GROUP_FILTERS out;
  SS_CMD_FW_SET_GROUP_FILTERS set;
  EXPECT_EQ(out.m_EditFilters.m_Filters.count(), 0);
  EXPECT_EQ(out.m_ParentFilters.m_Filters.count(), 0);
  EXPECT_EQ(set.m_FiltersArray.m_Filters.count(), 0);

  // Puts one filter in each array so that the following zero counts mean cleared, not untouched.
  // It runs again before the reads, because the resets have emptied the arrays by then.
  const auto dirty = [&] {
    ASSERT_EQ(out.m_EditFilters.m_Filters.Append(test::Filter(u"edit")), Status(kStatusOk));
    ASSERT_EQ(out.m_ParentFilters.m_Filters.Append(test::Filter(u"parent")), Status(kStatusOk));
    ASSERT_EQ(set.m_FiltersArray.m_Filters.Append(test::Filter(u"set")), Status(kStatusOk));
  };
  const auto expect_empty = [&] {
    EXPECT_EQ(out.m_EditFilters.m_Filters.count(), 0);
    EXPECT_EQ(out.m_ParentFilters.m_Filters.count(), 0);
    EXPECT_EQ(set.m_FiltersArray.m_Filters.count(), 0);
  };
  dirty();
  ASSERT_EQ(test::Reset(out), Status(kStatusOk));
  ASSERT_EQ(test::Reset(set), Status(kStatusOk));
  expect_empty();
  dirty();
  ASSERT_EQ(test::Read(test::EmptyRecord("SS_OUT_FW_GET_GROUP_FILTERS"), out), Status(kStatusOk));
  ASSERT_EQ(test::Read(test::EmptyRecord("SS_CMD_FW_SET_GROUP_FILTERS"), set), Status(kStatusOk));
  expect_empty();
  EXPECT_EQ(lists.driver.opens(), 0u);
}

// Builds an active rule state whose payload is stored through PutString. The function returns a
// value, so it can't use ASSERT, and a failure here is recorded while the test goes on.
TSSFWGroupPolicy State(uint32_t rid, const char16_t* payload) {
  TSSFWGroupPolicy state;
  state.m_rid = rid;
  state.m_bRuleActive = 1;
  ZTUString text;
  EXPECT_EQ(text.Assign(payload), Status(kStatusOk));
  EXPECT_EQ(state.PutString(text), Status(kStatusOk));
  return state;
}

// The rule states of CTL_SET_FwGroupRules travel as a plain array member; the exception and
// web-rule set messages wrap the same array in a record of its own. Same member name,
// different keys, and one form is not read as the other.
TEST(GroupMessages, RuleStatesTravelPlainOrWrappedUnderDifferentKeys) {
  CTL_SET_FwGroupRules rules;
  ASSERT_EQ(rules.groupName.Assign(u"accounting"), Status(kStatusOk));
  ASSERT_EQ(rules.ztFWGroupPolicy.Append(State(7, u"x")), Status(kStatusOk));
  CTL_IN_SET_FW_GROUP_EXCEPTIONS_EX exceptions;
  ASSERT_EQ(exceptions.ztFWGroupPolicy.ztRuleGroupPolicy.Append(State(7, u"x")), Status(kStatusOk));
  CTL_IN_FW_SET_GROUP_WEB_RULES web;
  ASSERT_EQ(web.ztFWGroupPolicy.ztRuleGroupPolicy.Append(State(7, u"x")), Status(kStatusOk));

  // A key is made from the member name and the type name together, so the same member name gives
  // two keys for the two types.
  const uint32_t plain_key = MemberKey("ztFWGroupPolicy", "ZtArray<TSSFWGroupPolicy>");
  const uint32_t wrapped_key = MemberKey("ztFWGroupPolicy", "TSSFWGroupPolicyArray");
  ASSERT_NE(plain_key, wrapped_key);
  const Bytes plain = test::EntryOf(test::Write(rules), plain_key);
  // The entry must be longer than its 8-byte prefix, since the next line cuts that prefix off to
  // get the bare array.
  ASSERT_GT(plain.size(), 8u);
  const Bytes array(plain.begin() + 8, plain.end());
  // The expected form nests one entry in another: an array of n bytes becomes n + 8 inside and n +
  // 16 outside. The array type name is spelled with blanks here and without them in the plain key
  // above; both are passed to MemberKey as they stand, so keep each spelling.
  const Bytes wrapped = test::Entry(
      wrapped_key,
      test::Entry(MemberKey("ztRuleGroupPolicy", "ZtArray< TSSFWGroupPolicy >"), array));
  EXPECT_EQ(test::EntryOf(test::Write(exceptions), wrapped_key), wrapped);
  EXPECT_EQ(test::EntryOf(test::Write(web), wrapped_key), wrapped);

  CTL_SET_FwGroupRules rules_back;
  ASSERT_EQ(test::Read(test::Write(rules), rules_back), Status(kStatusOk));
  EXPECT_EQ(Text(rules_back.groupName), u"accounting");
  ASSERT_EQ(rules_back.ztFWGroupPolicy.count(), 1);
  EXPECT_TRUE(rules_back.ztFWGroupPolicy[0] == rules.ztFWGroupPolicy[0]);
  // The payload is compared on its own, so the check does not depend on whether the state's
  // equality takes it in.
  EXPECT_TRUE(rules_back.ztFWGroupPolicy[0].m_binArray == rules.ztFWGroupPolicy[0].m_binArray);

  // The wrapped form under the plain form's type name: an unknown member, skipped.
  ASSERT_EQ(test::Read(test::Stream<CTL_SET_FwGroupRules>(wrapped), rules_back), Status(kStatusOk));
  EXPECT_EQ(rules_back.ztFWGroupPolicy.count(), 0);
  CTL_IN_SET_FW_GROUP_EXCEPTIONS_EX exceptions_back;
  ASSERT_EQ(test::Read(test::Stream<CTL_IN_SET_FW_GROUP_EXCEPTIONS_EX>(plain), exceptions_back),
            Status(kStatusOk));
  EXPECT_EQ(exceptions_back.ztFWGroupPolicy.ztRuleGroupPolicy.count(), 0);
}

constexpr char16_t kPassword[] = u"Gen3rated-Pa55word";

// Looks at the block as 16-bit units from its start, so a match must lie at an even offset, where
// char16_t text in an allocated block lies. An odd last byte is dropped, and the whole text has to
// be there to count.
bool Holds(const std::vector<uint8_t>& block, std::u16string_view text) {
  const std::u16string units(reinterpret_cast<const char16_t*>(block.data()), block.size() / 2);
  return units.find(text) != std::u16string::npos;
}

TEST(GeneratedPassword, TravelsButNeverShowsAndIsWipedWhenReplacedOrReleased) {
  // Declared outside the inner block, so the probe outlives the objects below and also sees what
  // their destructors release.
  test::HeapProbe heap;
  {
    CTL_GENERATED_PWD reply;
    ASSERT_EQ(reply.password.Assign(kPassword), Status(kStatusOk));
    CTL_GENERATED_PWD received;
    ASSERT_EQ(test::Read(test::Write(reply), received), Status(kStatusOk));
    EXPECT_TRUE(received.password == reply.password);  // compared without being printed

    // The text form shows nothing of it.
    const CTL_GENERATED_PWD reference;
    ZTUString text;
    // The reply's password differs from the empty one in the reference, so an ordinary member
    // would add text here. Going through the registered members keeps the check valid when the
    // type gains another.
    for (const ZtMemberInfo& m : FindTypeOf<CTL_GENERATED_PWD>()->members()) {
      ASSERT_EQ(m.DiffMember(&text, &reference, &reply, nullptr), Status(kStatusOk));
    }
    EXPECT_EQ(text.length(), 0u);

    // Replaced by a copy, reset by name, copied, released: each old text is wiped.
    CTL_GENERATED_PWD copy = reply;
    CTL_GENERATED_PWD other;
    ASSERT_EQ(other.password.Assign(u"short"), Status(kStatusOk));
    // The new text is shorter than the old one, so merely writing over the start of the buffer
    // would leave the tail of the password behind.
    copy = other;
    EXPECT_TRUE(Text(copy.password) == u"short");
    const CTL_GENERATED_PWD& alias = copy;
    // Self-assignment must not wipe the text it is about to copy from.
    copy = alias;
    EXPECT_TRUE(Text(copy.password) == u"short");
    ASSERT_EQ(test::Reset(received), Status(kStatusOk));
    EXPECT_TRUE(received.password.empty());
    // Whatever buffer it keeps holds nothing of the old text.
    EXPECT_TRUE(test::IsZero(received.password.c_str(), received.password.capacity()));
  }
  // Runs after the inner block has closed, so blocks freed on replacement and those freed on
  // destruction are both searched.
  for (const std::vector<uint8_t>& block : heap.released()) {
    EXPECT_FALSE(Holds(block, kPassword)) << "a released block holds the password";
  }
}

}  // namespace
}  // namespace zt
