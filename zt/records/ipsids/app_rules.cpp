// Application-control rules, default masks and their messages.
#include "zt/records/ipsids/app_rules.h"

#include "zt/serializer/members/builder.h"

namespace zt {

bool ZtAppIpsRule::operator==(const ZtAppIpsRule& other) const noexcept {
  // The flags are compared as bytes, not as truth values, so `Enabled` 1 and 2 make two rules
  // unequal. A member added to the rule has to be added here as well as to its description below,
  // or a change in it goes unnoticed by comparisons.
  return Desc == other.Desc && AppControlMask == other.AppControlMask &&
         AppsPath == other.AppsPath && UserAccessList == other.UserAccessList &&
         Mandat == other.Mandat && RID == other.RID && Enabled == other.Enabled &&
         AuditOk == other.AuditOk && AuditError == other.AuditError &&
         JournalLevel == other.JournalLevel;
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::ZtAppIpsRule);

ZT_DESCRIBE(zt::ZtAppIpsRule) {
  ZT_MEMBER(Desc, "ZTUString");
  ZT_MEMBER(AppControlMask, "ZtArray<bool>");
  ZT_MEMBER(AppsPath, "ZtArray<ZTUPath>");
  ZT_MEMBER(UserAccessList, "ZtArray<TZtAccessSubject>");
  // This default and that of `Enabled` deliberately stand apart from the struct's initializers,
  // which are 0; they apply only to a rule read from a stream without the member.
  ZT_MEMBER(Mandat, "ZtBitMask", 0xFFFFFFFFu);
  ZT_MEMBER(RID, "DWORD");
  ZT_MEMBER(Enabled, "bool", 1);
  // The audit flags and the journal level have the same defaults here as in the struct (1, 1 and
  // 5). Changing one side alone would make built and read rules differ.
  ZT_MEMBER(AuditOk, "bool", 1);
  ZT_MEMBER(AuditError, "bool", 1);
  ZT_MEMBER(JournalLevel, "DWORD", 5);
}

ZT_DESCRIBE(zt::ZtAppIpsDefRule) {
  ZT_MEMBER(AppControlMaskDef, "ZtArray<bool>");
  ZT_MEMBER(AppControlMask, "ZtArray<bool>");
  ZT_MEMBER(AppControlMaskTrust, "ZtArray<bool>");
  // The six flags and three levels repeat the struct's initializers, so a record read without them
  // equals a newly built one in these members.
  ZT_MEMBER(AuditOkDef, "bool", 1);
  ZT_MEMBER(AuditErrorDef, "bool", 1);
  ZT_MEMBER(AuditOk, "bool", 1);
  ZT_MEMBER(AuditError, "bool", 1);
  ZT_MEMBER(AuditOkTrust, "bool", 1);
  ZT_MEMBER(AuditErrorTrust, "bool", 1);
  ZT_MEMBER(JournalLevelDef, "DWORD", 5);
  ZT_MEMBER(JournalLevel, "DWORD", 5);
  ZT_MEMBER(JournalLevelTrust, "DWORD", 5);
}

ZT_DESCRIBE(zt::CTL_APP_IPS_GET_DEFAULT_RULE_ALLOW) {
  // Here the class of process is a 32-bit value, while CTL_APP_IPS_SET_DEFAULT_RULE_ALLOW declares
  // a member of the same name as a one-byte bool.
  ZT_MEMBER(TrustProcess, "ZTIPSTypeApplRules");
  ZT_MEMBER(Inherit, "bool", 1);
}

ZT_DESCRIBE(zt::CTL_OUT_APP_IPS_DEFAULT_RULE) {
  ZT_MEMBER(AppControlMask, "ZtArray<bool>");
  ZT_MEMBER(AuditOk, "bool", 1);
  ZT_MEMBER(AuditError, "bool", 1);
  ZT_MEMBER(JournalLevel, "DWORD", 5);
}

ZT_DESCRIBE(zt::CTL_TEST_APP_IPS) {
  // The default matches the initializer, so a request read without `Type` holds -1 and can be told
  // apart from one that sent 0.
  ZT_MEMBER(Type, "int", -1);
  ZT_MEMBER(Remark, "ZTUString");
  ZT_MEMBER(FilePath, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_TEST_APP_IPS_OUT) { ZT_MEMBER(Permit, "bool"); }
ZT_DESCRIBE(zt::CTL_IS_RULE_APP_CHANGE) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IS_RULE_APP_CHANGE_OUT) { ZT_MEMBER(Change, "bool"); }
ZT_DESCRIBE(zt::CTL_IS_PRINT_SCREEN_LOCK) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_IS_PRINT_SCREEN_LOCK_OUT) { ZT_MEMBER(isPrintScreenLock, "bool"); }
ZT_DESCRIBE(zt::CTL_APP_IPS_GET_ZTFILTERRULES) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_GET_IPS_APPL_CONTOL_FULL) { (void)zt_record; }
// The reply and the request that sets the list describe the same member with the same type, so a
// list that was read can be sent back as it is.
ZT_DESCRIBE(zt::CTL_OUT_GET_APP_IPS_RULES) { ZT_MEMBER(Rules, "ZtArray<ZtAppIpsRule>"); }
ZT_DESCRIBE(zt::CTL_SET_APP_IPS_RULES_LIST) { ZT_MEMBER(Rules, "ZtArray<ZtAppIpsRule>"); }
// Two cases of absence differ. Without `Rule` the result is a constructed rule, with `Enabled` 0
// and `Mandat` 0; with a `Rule` that lacks just those members, they become 1 and 0xFFFFFFFF.
ZT_DESCRIBE(zt::CTL_APP_IPS_SET_ZTFILTERRULE) { ZT_MEMBER(Rule, "ZtAppIpsRule"); }
ZT_DESCRIBE(zt::CTL_APP_IPS_INSERT_ZTFILTERRULE) { ZT_MEMBER(Rule, "ZtAppIpsRule"); }
ZT_DESCRIBE(zt::CTL_APP_IPS_DEL_ZTFILTERRULE) { ZT_MEMBER(RID, "DWORD"); }

ZT_DESCRIBE(zt::CTL_APP_IPS_CHANGE_ZTFILTERRULE_PRIORITY) {
  ZT_MEMBER(RID, "DWORD");
  // The member is signed, unlike `RID`, because the sign gives the direction of the move.
  ZT_MEMBER(Step, "int");
}

ZT_DESCRIBE(zt::CTL_APP_IPS_SET_DEFAULT_RULE_ALLOW) {
  ZT_MEMBER(AppControlMask, "ZtArray<bool>");
  ZT_MEMBER(TrustProcess, "bool");
  ZT_MEMBER(AuditOk, "bool", 1);
  ZT_MEMBER(AuditError, "bool", 1);
  ZT_MEMBER(JournalLevel, "DWORD", 5);
}

namespace zt {

void RegisterAppRuleRecords(TypeRegistry& registry) {
  // ZtAppIpsRule leads because the list, set and insert messages contain it. The order is that of
  // the descriptions above, which puts CTL_APP_IPS_SET_DEFAULT_RULE_ALLOW last although the header
  // defines its struct earlier.
  RegisterRecords<ZtAppIpsRule, ZtAppIpsDefRule, CTL_APP_IPS_GET_DEFAULT_RULE_ALLOW,
                  CTL_OUT_APP_IPS_DEFAULT_RULE, CTL_TEST_APP_IPS, CTL_TEST_APP_IPS_OUT,
                  CTL_IS_RULE_APP_CHANGE, CTL_IS_RULE_APP_CHANGE_OUT, CTL_IS_PRINT_SCREEN_LOCK,
                  CTL_IS_PRINT_SCREEN_LOCK_OUT, CTL_APP_IPS_GET_ZTFILTERRULES,
                  CTL_GET_IPS_APPL_CONTOL_FULL, CTL_OUT_GET_APP_IPS_RULES,
                  CTL_SET_APP_IPS_RULES_LIST, CTL_APP_IPS_SET_ZTFILTERRULE,
                  CTL_APP_IPS_INSERT_ZTFILTERRULE, CTL_APP_IPS_DEL_ZTFILTERRULE,
                  CTL_APP_IPS_CHANGE_ZTFILTERRULE_PRIORITY, CTL_APP_IPS_SET_DEFAULT_RULE_ALLOW>(
      registry);
}

}  // namespace zt
