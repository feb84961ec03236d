/*
 * Checks the two application-control settings holders, one for rules and one for groups of
 * registry keys, mostly in memory and against a simulated driver for storage. Small builders fill
 * a holder, an operation runs on it, and the outcome is compared as plain number triples or
 * serialized bytes. Rule states leave a holder through CollectRuleStates and enter through
 * ApplyRuleStates, both as lists of policy entries. The look-alike records at the top produce
 * bytes in which a key has no switch, to show what a reader fills in for it.
 */
#include "zt/driver/app_control_holders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/stored_blobs.h"
#include "zt/driver/simulated_driver.h"

namespace zt {

// Look-alikes of a key group whose key records lack `m_Enable`.
struct KeyWithoutSwitch {
  DWORD m_id = 0;
  ZTUString m_Name;
};
struct GroupOfKeysWithoutSwitch {
  DWORD m_id = 0;
  WireBool m_Enable = 0;
  ZTUString m_Name;
  ZtArray<KeyWithoutSwitch> m_Keys;
};
// Both look-alikes carry the record names of the real types, so their bytes can be read into a
// real ZtAppIPSRegGroupKeysCtrl further down.
ZT_RECORD_TYPE_NAMED(KeyWithoutSwitch, "ZtAppIPSRegKeyCtrl");
ZT_RECORD_TYPE_NAMED(GroupOfKeysWithoutSwitch, "ZtAppIPSRegGroupKeysCtrl");

}  // namespace zt

ZT_DESCRIBE(zt::KeyWithoutSwitch) {
  ZT_MEMBER(m_id, "DWORD");
  ZT_MEMBER(m_Name, "ZTUString");
}
ZT_DESCRIBE(zt::GroupOfKeysWithoutSwitch) {
  ZT_MEMBER(m_id, "DWORD");
  ZT_MEMBER(m_Enable, "bool");
  ZT_MEMBER(m_Name, "ZTUString");
  // The element type is spelled with the real key's record name, in line with the name given to
  // KeyWithoutSwitch above.
  ZT_MEMBER(m_Keys, "ZtArray< ZtAppIPSRegKeyCtrl >");
}

namespace zt {
namespace {

using test::Bytes;
using test::Serialized;

// A rule-state entry as three numbers.
struct State {
  // The member order matters: the tests write states as bare triples, so {9, 0, 1} means rule 9,
  // not active, inherited.
  uint32_t rid, active, inherited;
  bool operator==(const State&) const = default;
};

std::vector<State> States(const ZtArray<TSSFWGroupPolicy>& states) {
  std::vector<State> out;
  for (const TSSFWGroupPolicy& s : states) {
    // State has no place for the binary array, so its emptiness is checked here for each entry, or
    // a stray payload would go unnoticed.
    EXPECT_EQ(s.m_binArray.size(), 0u);
    out.push_back({s.m_rid, s.m_bRuleActive, s.m_bInherited});
  }
  return out;
}

// The inverse of States: each triple becomes one entry in the same order, and duplicates are kept
// because the import tests depend on which entry of an id comes first.
ZtArray<TSSFWGroupPolicy> Entries(const std::vector<State>& states) {
  ZtArray<TSSFWGroupPolicy> out;
  for (const State& s : states) {
    TSSFWGroupPolicy entry;
    entry.m_rid = s.rid;
    entry.m_bRuleActive = s.active;
    entry.m_bInherited = s.inherited;
    EXPECT_EQ(out.Append(entry), Status(kStatusOk));
  }
  return out;
}

// Returns void because ASSERT_EQ needs it. A failed append leaves only this helper, and the
// calling test goes on.
void AddRule(ZtAppRules& rules, DWORD rid, WireBool enabled) {
  ZtAppIpsRule rule;
  rule.RID = rid;
  rule.Enabled = enabled;
  ASSERT_EQ(rules.Rules.Append(rule), Status(kStatusOk));
}

// Returns a value, so it has to use EXPECT_EQ. Each key gets the same name, which leaves id and
// switch as the only differences between two keys made here.
ZtAppIPSRegKeyCtrl Key(DWORD id, WireBool enable) {
  ZtAppIPSRegKeyCtrl key;
  key.m_id = id;
  key.m_Enable = enable;
  EXPECT_EQ(key.m_Name.Assign(u"HKLM\\Software\\Key"), Status(kStatusOk));
  return key;
}

void AddGroup(ZtAppIPSRegStorageKeysCtrl& store, DWORD id, WireBool enable,
              const std::vector<ZtAppIPSRegKeyCtrl>& keys) {
  ZtAppIPSRegGroupKeysCtrl group;
  group.m_id = id;
  group.m_Enable = enable;
  ASSERT_EQ(group.m_Name.Assign(u"Group"), Status(kStatusOk));
  for (const auto& key : keys) ASSERT_EQ(group.m_Keys.Append(key), Status(kStatusOk));
  ASSERT_EQ(store.m_GroupsKeys.Append(group), Status(kStatusOk));
}

TEST(AppRulesHolder, ResetGivesTwentyEightEntryMasksAndTheByteTwoSurvivesARoundTrip) {
  ZtAppRules rules;
  // The rule and the 0 in DefRules are leftovers the reset has to drop. If it only appended,
  // DefRules would hold 29 entries starting with 0.
  AddRule(rules, 7, 1);
  ASSERT_EQ(rules.DefRules.Append(0), Status(kStatusOk));
  ASSERT_EQ(rules.ResetToDefaults(), Status(kStatusOk));

  const auto expect_reset = [](const ZtAppRules& r) {
    EXPECT_EQ(r.Rules.count(), 0);
    // The masks are compared by exact value, so a 2 that was turned into a plain true of 1 on its
    // way through the stream would fail here.
    const std::vector<WireBool> ones(28, 1), twos(28, 2);
    EXPECT_EQ(std::vector<WireBool>(r.DefRules.begin(), r.DefRules.end()), ones);
    EXPECT_EQ(std::vector<WireBool>(r.DefRulesTrust.begin(), r.DefRulesTrust.end()), twos);
    EXPECT_EQ(std::vector<WireBool>(r.DefRulesNotTrust.begin(), r.DefRulesNotTrust.end()), twos);
    for (WireBool flag : {r.AuditOkDef, r.AuditErrorDef, r.AuditOkTrust, r.AuditErrorTrust,
                          r.AuditOkNotTrust, r.AuditErrorNotTrust}) {
      EXPECT_EQ(flag, 1);
    }
    for (DWORD level : {r.JournalLevelDef, r.JournalLevelTrust, r.JournalLevelNotTrust}) {
      EXPECT_EQ(level, 5u);
    }
  };
  expect_reset(rules);

  ZtBinaryArray stream;
  ASSERT_EQ(rules.SerializeHolder(stream), Status(kStatusOk));
  // Reading starts at the cursor, so the stream is put back to its first byte before the second
  // holder reads it.
  stream.SetCursor(0);
  ZtAppRules back;
  ASSERT_EQ(back.DeserializeHolder(&stream), Status(kStatusOk));
  expect_reset(back);
}

// With one request refused at a time, the reset still does every step after the one that
// met the refusal and reports it: only the mask whose filling was refused is short, and
// empty. Each of the three is refused once, the first two with masks after them to fill.
TEST(AppRulesHolder, ResetDoesEveryStepAndReportsTheFirstFailure) {
  std::vector<int> refused_masks;
  // The loop has no bound of its own. It ends at the first k beyond the number of heap requests a
  // reset makes, when nothing is refused and the status is ok.
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " refused");
    ZtAppRules rules;
    AddRule(rules, 7, 1);
    Status status;
    uint32_t refusals = 0;
    {
      // The probe lives only in this inner block, so the vectors and messages of the checks below
      // allocate without being refused.
      test::HeapProbe probe;
      probe.FailRequest(k);
      status = rules.ResetToDefaults();
      refusals = probe.refusals();
    }
    if (refusals == 0) {
      EXPECT_EQ(status, Status(kStatusOk));
      break;
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
    EXPECT_EQ(rules.Rules.count(), 0);
    const std::pair<const ZtArray<WireBool>*, WireBool> masks[] = {
        {&rules.DefRules, 1}, {&rules.DefRulesTrust, 2}, {&rules.DefRulesNotTrust, 2}};
    for (int i = 0; i < 3; ++i) {
      const ZtArray<WireBool>& mask = *masks[i].first;
      // A mask with its 28 expected values was filled despite the refusal. One that differs has to
      // be empty, never partly filled, and its index is noted.
      if (std::vector<WireBool>(mask.begin(), mask.end()) ==
          std::vector<WireBool>(28, masks[i].second)) {
        continue;
      }
      EXPECT_EQ(mask.count(), 0);
      refused_masks.push_back(i);
    }
  }
  // The list also fixes the order and the number of refusals: masks fill as DefRules,
  // DefRulesTrust, DefRulesNotTrust, and one that could be refused at two requests would appear
  // twice.
  EXPECT_EQ(refused_masks, (std::vector<int>{0, 1, 2}));
}

TEST(AppRulesHolder, ExportLeadsWithTheTwoFixedEntriesAndImportTakesTheFirstMatch) {
  ZtAppRules rules;
  // The entry for 99 is there to be replaced: an export starts its list afresh and does not append
  // to what the caller passes in.
  ZtArray<TSSFWGroupPolicy> states = Entries({{99, 0, 0}});
  ASSERT_EQ(rules.CollectRuleStates(states), Status(kStatusOk));
  EXPECT_EQ(States(states), (std::vector<State>{{1, 1, 1}, {0, 1, 1}}));

  AddRule(rules, 7, 1);
  AddRule(rules, 9, 0);
  ASSERT_EQ(rules.CollectRuleStates(states), Status(kStatusOk));
  // After the two fixed entries come the rules in holder order. The active number is the rule's
  // Enabled, and inherited is 1 even for the disabled rule 9.
  EXPECT_EQ(States(states), (std::vector<State>{{1, 1, 1}, {0, 1, 1}, {7, 1, 1}, {9, 0, 1}}));

  struct Case {
    const char* what;
    std::vector<State> entries;
    std::vector<WireBool> enabled;  // of rules 7, 9, 0, 4
  };
  // Each holder starts with rules 7, 9, 0, 4 at 1, 0, 0, 1. In the second case {9, 5, 0} precedes
  // {9, 0, 0}, so rule 9 goes on and its 5 is stored as 1; rule 7 goes off, which gives 0, 1, 0,
  // 1. The inherited number has no influence.
  const Case cases[] = {
      {"no entries: every rule keeps its state", {}, {1, 0, 0, 1}},
      {"the first entry of a rule decides", {{9, 5, 0}, {9, 0, 0}, {7, 0, 1}}, {0, 1, 0, 1}},
      {"the fixed entries switch on a rule 0", {{1, 1, 1}, {0, 1, 1}}, {1, 0, 1, 1}},
      {"an entry that matches no rule is ignored", {{42, 0, 1}}, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    ZtAppRules holder;
    AddRule(holder, 7, 1);
    AddRule(holder, 9, 0);
    AddRule(holder, 0, 0);
    AddRule(holder, 4, 1);
    ASSERT_EQ(holder.ApplyRuleStates(Entries(c.entries)), Status(kStatusOk));
    std::vector<WireBool> enabled;
    for (const ZtAppIpsRule& r : holder.Rules) enabled.push_back(r.Enabled);
    EXPECT_EQ(enabled, c.enabled) << c.what;
  }
}

TEST(RegKeysHolder, ExportPutsEachGroupBeforeItsKeysAndImportSharesTheIdSpace) {
  ZtAppIPSRegStorageKeysCtrl store;
  ZtArray<TSSFWGroupPolicy> states = Entries({{5, 1, 1}});
  ASSERT_EQ(store.CollectRuleStates(states), Status(kStatusOk));
  // Unlike the rules, this holder puts no fixed entries in front, so an empty store exports an
  // empty list and the old entry 5 is gone.
  EXPECT_EQ(States(states), std::vector<State>{});

  AddGroup(store, 3, 1, {Key(10, 0), Key(11, 1)});
  AddGroup(store, 4, 0, {});
  ASSERT_EQ(store.CollectRuleStates(states), Status(kStatusOk));
  // Group 3 is followed by its keys 10 and 11 before group 4 begins. Key 10 reports its own 0
  // although its group is on.
  EXPECT_EQ(States(states), (std::vector<State>{{3, 1, 1}, {10, 0, 1}, {11, 1, 1}, {4, 0, 1}}));

  // One entry sets every group and every key that carries its id; the first entry decides.
  ZtAppIPSRegStorageKeysCtrl shared;
  // Id 10 names the first group and one key in each group, and id 20 names the second group and
  // its second key, so an import that stopped at its first match would leave some of them
  // unchanged.
  AddGroup(shared, 10, 0, {Key(10, 0), Key(12, 1)});
  AddGroup(shared, 20, 1, {Key(10, 0), Key(20, 1)});
  ASSERT_EQ(shared.ApplyRuleStates(Entries({{10, 1, 1}, {20, 0, 1}, {20, 1, 1}})),
            Status(kStatusOk));
  const auto& g = shared.m_GroupsKeys;
  EXPECT_EQ(g[0].m_Enable, 1);
  EXPECT_EQ(g[0].m_Keys[0].m_Enable, 1);
  EXPECT_EQ(g[0].m_Keys[1].m_Enable, 1);  // no entry: kept
  // The group was on. Entry {20, 0, 1} comes before {20, 1, 1}, so it goes off and the later entry
  // is ignored.
  EXPECT_EQ(g[1].m_Enable, 0);
  EXPECT_EQ(g[1].m_Keys[0].m_Enable, 1);
  EXPECT_EQ(g[1].m_Keys[1].m_Enable, 0);
}

TEST(RegKeysHolder, KeysReadWithoutTheirSwitchAreOnButKeysGrownByAResizeAreOff) {
  GroupOfKeysWithoutSwitch sent;
  sent.m_id = 3;
  KeyWithoutSwitch key;
  key.m_id = 10;
  ASSERT_EQ(sent.m_Keys.Append(key), Status(kStatusOk));
  const Bytes wire = test::WriteLookAlike<GroupOfKeysWithoutSwitch, KeyWithoutSwitch>(
      sent, "ZtAppIPSRegGroupKeysCtrl", [](RecordBuilder<GroupOfKeysWithoutSwitch>& b) {
        RecordTraits<GroupOfKeysWithoutSwitch>::Describe(b);
      });
  ZtAppIPSRegGroupKeysCtrl group;
  // Set to 1 beforehand, so the 0 expected after the read can only come from the read, not from a
  // switch that was left alone.
  group.m_Enable = 1;
  ASSERT_EQ(test::Read(wire, &group, "ZtAppIPSRegGroupKeysCtrl"), Status(kStatusOk));
  EXPECT_EQ(group.m_Enable, 0);
  ASSERT_EQ(group.m_Keys.count(), 1);
  EXPECT_EQ(group.m_Keys[0].m_id, 10u);
  // The bytes hold no switch for the key, and the reader then sets it to 1. A key grown by Resize
  // starts at 0 instead, as checked below.
  EXPECT_EQ(group.m_Keys[0].m_Enable, 1);

  // Storage that held a switched-on key gives a grown element nothing of it.
  ASSERT_EQ(group.m_Keys.Resize(0, group.m_Keys.Position(0)), Status(kStatusOk));
  ASSERT_EQ(group.m_Keys.Resize(1, group.m_Keys.Position(0)), Status(kStatusOk));
  EXPECT_EQ(group.m_Keys[0].m_id, 0u);
  EXPECT_EQ(group.m_Keys[0].m_Enable, 0);
  EXPECT_TRUE(group.m_Keys[0].m_Name.empty());

  // The same check one level up: the group goes in with one key, a new id and its switch on, and
  // none of that may show in the element grown in its place.
  ZtArray<ZtAppIPSRegGroupKeysCtrl> groups;
  ASSERT_EQ(groups.Append(group), Status(kStatusOk));
  groups[0].m_id = 8;
  groups[0].m_Enable = 1;
  ASSERT_EQ(groups.Resize(0, groups.Position(0)), Status(kStatusOk));
  ASSERT_EQ(groups.Resize(1, groups.Position(0)), Status(kStatusOk));
  EXPECT_EQ(groups[0].m_id, 0u);
  EXPECT_EQ(groups[0].m_Enable, 0);
  EXPECT_EQ(groups[0].m_Keys.count(), 0);

  // Key equality respects the case of the name.
  ZtAppIPSRegKeyCtrl upper = Key(1, 1);
  // Only the letter case differs from the name that Key assigns; id and switch are equal, so the
  // name alone decides the comparison.
  upper.m_Name = u"HKLM\\SOFTWARE\\KEY";
  EXPECT_FALSE(upper == Key(1, 1));
  EXPECT_TRUE(Key(1, 1) == Key(1, 1));
}

// Both holders through every generic operation of the framework.
TEST(AppControlHolders, StoreCloneResetAndSerializeLikeEveryHolder) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<ZtSecSrvSettings>()> filled;
    uint32_t id;
    const char* name;
  };
  const Case cases[] = {
      {"rules",
       [] {
         std::unique_ptr<ZtAppRules> r(new (std::nothrow) ZtAppRules);
         AddRule(*r, 7, 1);
         EXPECT_EQ(r->DefRulesTrust.Append(2), Status(kStatusOk));
         r->JournalLevelTrust = 3;
         return r;
       },
       2, "ZtAppRules"},
      {"registry keys",
       [] {
         std::unique_ptr<ZtAppIPSRegStorageKeysCtrl> s(new (std::nothrow)
                                                           ZtAppIPSRegStorageKeysCtrl);
         AddGroup(*s, 3, 1, {Key(10, 0)});
         return s;
       },
       6, "ZtAppIPSRegStorageKeysCtrl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The driver is declared before the channel, so it exists when the channel is built and is
    // destroyed after it.
    SimulatedDriver driver;
    TZtMainDriver channel;
    const std::unique_ptr<ZtSecSrvSettings> holder = c.filled();
    EXPECT_EQ(holder->HolderId(), c.id);
    const Bytes saved = Serialized(*holder);

    // The process-wide instance is linked; clones and temporaries are not.
    ZtSecSrvSettings* single = SettingsHolders().Find(c.id);
    ASSERT_NE(single, nullptr);
    EXPECT_NE(single->owner(), nullptr);
    EXPECT_EQ(holder->owner(), nullptr);
    // The caller owns the clone, hence the unique_ptr. It has to serialize to the same bytes as
    // its source while staying outside the holder list.
    std::unique_ptr<ZtSecSrvSettings> clone(holder->CloneHolder());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->owner(), nullptr);
    EXPECT_EQ(Serialized(*clone), saved);

    ASSERT_EQ(holder->SaveStored(channel), Status(kStatusOk));
    ZTUString name;
    // The blob's name is derived from the hash of the holder's type name, so the test can look it
    // up in the driver and compare the raw bytes.
    ASSERT_EQ(StoredBlobName(NameHash(c.name), &name), Status(kStatusOk));
    EXPECT_EQ(driver.Blob(name.c_str(), kSettingsIpsPolicy), saved);

    // Reading from a null stream puts the clone in another state. Without the inequality check
    // that follows, a load that did nothing would pass unnoticed.
    ASSERT_EQ(clone->DeserializeHolder(nullptr), Status(kStatusOk));
    EXPECT_NE(Serialized(*clone), saved);
    ASSERT_EQ(clone->LoadStored(channel), Status(kStatusOk));
    EXPECT_EQ(Serialized(*clone), saved);
  }
}

TEST(AppControlHolders, AreTheFirstTwoOfTheProcessList) {
  auto holder = SettingsHolders().begin();
  EXPECT_EQ(holder->HolderId(), 2u);
  // Addresses are compared, not contents: the list links the process-wide instances themselves,
  // with id 2 ahead of id 6.
  EXPECT_EQ(&*holder, ZtAppRules::Instance());
  ++holder;
  EXPECT_EQ(holder->HolderId(), 6u);
  EXPECT_EQ(&*holder, ZtAppIPSRegStorageKeysCtrl::Instance());
}

}  // namespace
}  // namespace zt
