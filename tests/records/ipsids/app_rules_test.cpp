/*
 * Checks the defaults, equality, copying and reading of application rules. A rule built in code
 * and a rule read from a record without its flags end up with different values, so the tests send
 * records that lack members by writing look-alike structs under the real type names. The helper
 * Rule builds a sample with known paths, mask and id, and FlagsOf picks out the plain members for
 * comparison. Path arguments hang on a rule through a counted pointer that copies share, that
 * equality ignores and that is not written to the stream.
 */
#include "zt/records/ipsids/app_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>
#include <string>

#include "support/record_io.h"
#include "zt/driver/app_control_holders.h"

namespace zt {

// Look-alikes of the rule records that lack some members, registered under the real names.
struct RuleWithoutFlags {
  ZTUString Desc;
  DWORD RID = 0;
};
// Stands in for the whole list message, because the missing flags have to be seen by the code that
// reads array elements.
struct RuleListWithoutFlags {
  ZtArray<RuleWithoutFlags> Rules;
};
// Has no members, so its record is present but empty, which the reader treats differently from a
// record that is absent.
struct RulesWithoutMembers {};
struct FullControlWithBareRules {
  RulesWithoutMembers m_AppRules;
};
ZT_RECORD_TYPE_NAMED(RuleWithoutFlags, "ZtAppIpsRule");
ZT_RECORD_TYPE_NAMED(RuleListWithoutFlags, "CTL_OUT_GET_APP_IPS_RULES");
ZT_RECORD_TYPE_NAMED(RulesWithoutMembers, "ZtAppRules");
ZT_RECORD_TYPE_NAMED(FullControlWithBareRules, "CTL_SET_IPS_APPL_CONTOL_FULL");

}  // namespace zt

ZT_DESCRIBE(zt::RuleWithoutFlags) {
  ZT_MEMBER(Desc, "ZTUString");
  ZT_MEMBER(RID, "DWORD");
}
// The declared type names the real element, not the look-alike, so that the member matches what
// the reader of the real list expects.
ZT_DESCRIBE(zt::RuleListWithoutFlags) { ZT_MEMBER(Rules, "ZtArray<ZtAppIpsRule>"); }
// There is no member to describe; the cast merely uses the parameter.
ZT_DESCRIBE(zt::RulesWithoutMembers) { (void)zt_record; }
ZT_DESCRIBE(zt::FullControlWithBareRules) { ZT_MEMBER(m_AppRules, "ZtAppRules"); }

namespace zt {
namespace {

using test::Bytes;

// The registered members of a rule, as one comparable value.
struct RuleFlags {
  uint32_t Mandat;
  DWORD RID;
  WireBool Enabled, AuditOk, AuditError;
  DWORD JournalLevel;
  // Compares field by field, so a field added to the struct is compared without further changes.
  bool operator==(const RuleFlags&) const = default;
};
RuleFlags FlagsOf(const ZtAppIpsRule& r) {
  // Filled by position: the order must follow the fields of RuleFlags. Several of them are plain
  // numbers, so a swap would still compile.
  return {r.Mandat, r.RID, r.Enabled, r.AuditOk, r.AuditError, r.JournalLevel};
}

ZtAppIpsRule Rule(const char16_t* desc, std::initializer_list<const char16_t*> paths) {
  ZtAppIpsRule rule;
  EXPECT_EQ(rule.Desc.Assign(desc), Status(kStatusOk));
  for (const char16_t* p : paths) {
    ZTUPath path;
    EXPECT_EQ(path.Assign(p), Status(kStatusOk));
    EXPECT_EQ(rule.AppsPath.Append(path), Status(kStatusOk));
  }
  // Three distinct bytes, so a changed or misplaced mask entry shows up in a comparison.
  const WireBool mask[] = {0, 1, 2};
  for (WireBool m : mask) EXPECT_EQ(rule.AppControlMask.Append(m), Status(kStatusOk));
  rule.RID = 7;
  return rule;
}

TEST(AppIpsRule, BuiltInCodeDisabledWithMandatZeroButReadWithoutThemEnabledWithEveryLevel) {
  // Only Mandat and Enabled separate the two sets: 0 and 0 for a rule built in code, all bits set
  // and 1 for the registered defaults.
  const RuleFlags built{0, 0, 0, 1, 1, 5};
  const RuleFlags registered{0xFFFFFFFF, 0, 1, 1, 1, 5};
  const ZtAppIpsRule constructed;
  EXPECT_EQ(FlagsOf(constructed), built);

  ZtAppIpsRule reset;
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(FlagsOf(reset), registered);

  // Array elements read from records that lack the flags take the registered defaults.
  RuleListWithoutFlags sent;
  RuleWithoutFlags element;
  // The one number that is sent. It must arrive as 9 while the missing flags around it are filled
  // in.
  element.RID = 9;
  ASSERT_EQ(sent.Rules.Append(element), Status(kStatusOk));
  const Bytes wire = test::WriteLookAlike<RuleListWithoutFlags, RuleWithoutFlags>(
      sent, "CTL_OUT_GET_APP_IPS_RULES", [](RecordBuilder<RuleListWithoutFlags>& b) {
        RecordTraits<RuleListWithoutFlags>::Describe(b);
      });
  CTL_OUT_GET_APP_IPS_RULES list;
  ASSERT_EQ(test::Read(wire, &list, "CTL_OUT_GET_APP_IPS_RULES"), Status(kStatusOk));
  ASSERT_EQ(list.Rules.count(), 1);
  EXPECT_EQ(FlagsOf(list.Rules[0]), (RuleFlags{0xFFFFFFFF, 9, 1, 1, 1, 5}));

  // A set request without its rule carries a rule as built in code.
  CTL_APP_IPS_SET_ZTFILTERRULE set;
  // Moves both fields away from the expected result, so the read has to replace the rule held
  // before.
  set.Rule.Enabled = 1;
  set.Rule.Mandat = 3;
  ASSERT_EQ(test::Read(test::EmptyRecord("CTL_APP_IPS_SET_ZTFILTERRULE"), &set,
                       "CTL_APP_IPS_SET_ZTFILTERRULE"),
            Status(kStatusOk));
  EXPECT_EQ(FlagsOf(set.Rule), built);
}

TEST(AppIpsRule, EqualityIgnoresTheCaseOfPathsButNotOfTheDescription) {
  const ZtAppIpsRule base = Rule(u"Office", {u"C:\\Program Files\\Office\\word.exe"});
  struct Case {
    const char* what;
    std::function<void(ZtAppIpsRule&)> change;
    bool equal;
  };
  // Each change starts from a fresh copy of the base, whose Enabled is 0, audit flags are 1 and
  // level is 5, so each listed value except the first really alters something. Two alterations
  // must go unnoticed: the case of a path and the attached arguments.
  const Case cases[] = {
      {"a copy", [](ZtAppIpsRule&) {}, true},
      {"path case", [](ZtAppIpsRule& r) { r.AppsPath[0] = u"c:\\PROGRAM FILES\\office\\WORD.EXE"; },
       true},
      {"other path arguments",
       [](ZtAppIpsRule& r) { r.pAppPathArgs = new (std::nothrow) ZtAppPathArgs; }, true},
      {"description case", [](ZtAppIpsRule& r) { r.Desc = u"OFFICE"; }, false},
      {"another path", [](ZtAppIpsRule& r) { r.AppsPath[0] = u"C:\\word.exe"; }, false},
      {"one path more",
       [](ZtAppIpsRule& r) { EXPECT_EQ(r.AppsPath.Append(r.AppsPath[0]), Status(kStatusOk)); },
       false},
      {"a mask byte", [](ZtAppIpsRule& r) { r.AppControlMask[2] = 1; }, false},
      {"a subject",
       [](ZtAppIpsRule& r) { EXPECT_EQ(r.UserAccessList.Append({}), Status(kStatusOk)); }, false},
      {"Mandat", [](ZtAppIpsRule& r) { r.Mandat = 1; }, false},
      {"RID", [](ZtAppIpsRule& r) { r.RID = 8; }, false},
      {"Enabled", [](ZtAppIpsRule& r) { r.Enabled = 1; }, false},
      {"AuditOk", [](ZtAppIpsRule& r) { r.AuditOk = 0; }, false},
      {"AuditError", [](ZtAppIpsRule& r) { r.AuditError = 0; }, false},
      {"JournalLevel", [](ZtAppIpsRule& r) { r.JournalLevel = 4; }, false},
  };
  for (const Case& c : cases) {
    ZtAppIpsRule other = base;
    c.change(other);
    EXPECT_EQ(other == base, c.equal) << c.what;
    // Equality has to hold or fail in both directions, whichever side carries the change.
    EXPECT_EQ(base == other, c.equal) << c.what;
  }
  // Arrays of rules compare by the rule equality.
  ZtArray<ZtAppIpsRule> a, b;
  ASSERT_EQ(a.Append(base), Status(kStatusOk));
  ZtAppIpsRule shouted = base;
  shouted.AppsPath[0] = u"C:\\PROGRAM FILES\\OFFICE\\WORD.EXE";
  ASSERT_EQ(b.Append(shouted), Status(kStatusOk));
  EXPECT_TRUE(a == b);
}

TEST(AppIpsRule, CopiesShareThePathArgumentsAndTheLastOwnerReleasesThem) {
  ZtAppIpsRule first = Rule(u"first", {u"a.exe"});
  ZtAppPathArgs* args = new (std::nothrow) ZtAppPathArgs;
  // The pointer takes over the new object, and its count stands at 1 with a single owner.
  first.pAppPathArgs = args;
  EXPECT_EQ(internal::RefCount(*args).load(), 1);
  {
    ZtAppIpsRule copied(first);
    EXPECT_EQ(copied.pAppPathArgs.get(), args);
    EXPECT_EQ(internal::RefCount(*args).load(), 2);

    ZtAppIpsRule assigned = Rule(u"second", {});
    // The target starts with arguments of its own, so the assignment must let go of one object as
    // well as take a share in another.
    ZtAppPathArgs* own = new (std::nothrow) ZtAppPathArgs;
    assigned.pAppPathArgs = own;
    assigned = first;
    EXPECT_EQ(assigned.pAppPathArgs.get(), args);
    EXPECT_EQ(internal::RefCount(*args).load(), 3);
    EXPECT_TRUE(assigned == first);

    // An array copy shares them too; a self-assignment keeps everything.
    ZtArray<ZtAppIpsRule> rules;
    // The fourth owner, after first, copied and assigned: the element in the array holds its own
    // share.
    ASSERT_EQ(rules.Append(first), Status(kStatusOk));
    EXPECT_EQ(internal::RefCount(*args).load(), 4);
    ZtAppIpsRule& same = assigned;
    // The count stays at 4. Releasing the old pointer before taking the new one could destroy the
    // arguments if this rule were their last owner.
    assigned = same;
    EXPECT_EQ(internal::RefCount(*args).load(), 4);
    EXPECT_EQ(std::u16string(assigned.Desc.c_str()), u"first");
  }
  // The array, assigned and copied are gone, which takes the count from 4 back to 1, held by
  // first.
  EXPECT_EQ(internal::RefCount(*args).load(), 1);
  // Nothing of the pointer travels.
  ZtAppIpsRule bare = first;
  // Drops only this copy's share. The two rules then differ in nothing but the pointer, so equal
  // bytes prove that it isn't written.
  bare.pAppPathArgs.Reset();
  EXPECT_EQ(test::Write(&first, "ZtAppIpsRule"), test::Write(&bare, "ZtAppIpsRule"));
}

TEST(AppRulesMessages, AMissingRuleSetIsAllZeroButAnIncompleteOneTakesTheRegisteredDefaults) {
  CTL_SET_IPS_APPL_CONTOL_FULL without;
  // Nonzero values that the read must clear, so the zeros below can't be left over from
  // construction.
  without.m_AppRules.AuditOkDef = 1;
  without.m_AppRules.JournalLevelTrust = 9;
  ASSERT_EQ(test::Read(test::EmptyRecord("CTL_SET_IPS_APPL_CONTOL_FULL"), &without,
                       "CTL_SET_IPS_APPL_CONTOL_FULL"),
            Status(kStatusOk));
  const ZtAppRules& zero = without.m_AppRules;
  for (WireBool flag : {zero.AuditOkDef, zero.AuditErrorDef, zero.AuditOkTrust,
                        zero.AuditErrorTrust, zero.AuditOkNotTrust, zero.AuditErrorNotTrust}) {
    EXPECT_EQ(flag, 0);
  }
  for (DWORD level : {zero.JournalLevelDef, zero.JournalLevelTrust, zero.JournalLevelNotTrust}) {
    EXPECT_EQ(level, 0u);
  }

  // Here the rule set is present but holds no members, so the defaults come member by member: 1
  // for the flags and 5 for the levels, instead of the zeros above.
  const Bytes bare = test::WriteLookAlike<FullControlWithBareRules, RulesWithoutMembers>(
      FullControlWithBareRules{}, "CTL_SET_IPS_APPL_CONTOL_FULL",
      [](RecordBuilder<FullControlWithBareRules>& b) {
        RecordTraits<FullControlWithBareRules>::Describe(b);
      });
  CTL_SET_IPS_APPL_CONTOL_FULL incomplete;
  ASSERT_EQ(test::Read(bare, &incomplete, "CTL_SET_IPS_APPL_CONTOL_FULL"), Status(kStatusOk));
  const ZtAppRules& defaults = incomplete.m_AppRules;
  for (WireBool flag :
       {defaults.AuditOkDef, defaults.AuditErrorDef, defaults.AuditOkTrust,
        defaults.AuditErrorTrust, defaults.AuditOkNotTrust, defaults.AuditErrorNotTrust}) {
    EXPECT_EQ(flag, 1);
  }
  for (DWORD level :
       {defaults.JournalLevelDef, defaults.JournalLevelTrust, defaults.JournalLevelNotTrust}) {
    EXPECT_EQ(level, 5u);
  }
  // Being read as a member of a message doesn't put the rule set into any list.
  EXPECT_EQ(defaults.owner(), nullptr);
}

}  // namespace
}  // namespace zt
