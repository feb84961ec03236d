// Application-control rules: one rule, the default masks, and the requests and replies that
// carry rules, masks and access tests. The whole rule set is the settings holder ZtAppRules.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/app_path_args.h"
#include "zt/records/policy/identity.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A class of process: default, trusted or untrusted.
enum ZTIPSTypeApplRules : uint32_t {};

// One application-control rule. A permission mask holds one byte per category, and byte
// values other than 0 and 1 (such as 2) are kept and travel unchanged. A rule built in code
// is disabled with `Mandat` 0; a rule read from a stream that lacks those members gets the
// registered defaults, enabled with `Mandat` 0xFFFFFFFF. Copies share the path arguments.
struct ZtAppIpsRule {
  ZTUString Desc;
  ZtArray<WireBool> AppControlMask;
  ZtArray<ZTUPath> AppsPath;
  ZtArray<TZtAccessSubject> UserAccessList;
  uint32_t Mandat = 0;  // declared "ZtBitMask"
  DWORD RID = 0;
  WireBool Enabled = 0;
  WireBool AuditOk = 1;
  WireBool AuditError = 1;
  DWORD JournalLevel = 5;
  // Not registered: never serialized or compared. Declared last, so it is released first.
  TPtr<ZtAppPathArgs> pAppPathArgs;

  // The registered members in order: `Desc` with case respected, the paths with case
  // ignored, the subjects by their own equality, the rest by value.
  bool operator==(const ZtAppIpsRule& other) const noexcept;
};

// Default masks with their audit flags and journal levels for the default case, the ordinary
// case and trusted processes.
struct ZtAppIpsDefRule {
  ZtArray<WireBool> AppControlMaskDef;
  ZtArray<WireBool> AppControlMask;
  ZtArray<WireBool> AppControlMaskTrust;
  WireBool AuditOkDef = 1;
  WireBool AuditErrorDef = 1;
  WireBool AuditOk = 1;
  WireBool AuditError = 1;
  WireBool AuditOkTrust = 1;
  WireBool AuditErrorTrust = 1;
  DWORD JournalLevelDef = 5;
  DWORD JournalLevel = 5;
  DWORD JournalLevelTrust = 5;
};

// Asks for the default mask of one class of process.
struct CTL_APP_IPS_GET_DEFAULT_RULE_ALLOW {
  ZTIPSTypeApplRules TrustProcess{};
  WireBool Inherit = 1;
};

// A default mask with its audit flags and journal level.
struct CTL_OUT_APP_IPS_DEFAULT_RULE {
  ZtArray<WireBool> AppControlMask;
  WireBool AuditOk = 1;
  WireBool AuditError = 1;
  DWORD JournalLevel = 5;
};

// Sets the default mask of one class of process (here the class is one byte).
struct CTL_APP_IPS_SET_DEFAULT_RULE_ALLOW {
  ZtArray<WireBool> AppControlMask;
  WireBool TrustProcess = 0;
  WireBool AuditOk = 1;
  WireBool AuditError = 1;
  DWORD JournalLevel = 5;
};

// Asks whether an action on a file would be permitted; answered with CTL_TEST_APP_IPS_OUT.
struct CTL_TEST_APP_IPS {
  int32_t Type = -1;
  ZTUString Remark;
  ZTUString FilePath;
};

struct CTL_TEST_APP_IPS_OUT {
  WireBool Permit = 0;
};

// Asks whether the rules changed; answered with CTL_IS_RULE_APP_CHANGE_OUT.
struct CTL_IS_RULE_APP_CHANGE {};

struct CTL_IS_RULE_APP_CHANGE_OUT {
  WireBool Change = 0;
};

// Asks whether the print-screen key is locked; answered with CTL_IS_PRINT_SCREEN_LOCK_OUT.
struct CTL_IS_PRINT_SCREEN_LOCK {};

struct CTL_IS_PRINT_SCREEN_LOCK_OUT {
  WireBool isPrintScreenLock = 0;
};

// Asks for the rule list.
struct CTL_APP_IPS_GET_ZTFILTERRULES {};

// Asks for the whole rule set; answered with CTL_OUT_GET_IPS_APPL_CONTOL_FULL.
struct CTL_GET_IPS_APPL_CONTOL_FULL {};

// The rule list alone, read and written.
struct CTL_OUT_GET_APP_IPS_RULES {
  ZtArray<ZtAppIpsRule> Rules;
};
struct CTL_SET_APP_IPS_RULES_LIST {
  ZtArray<ZtAppIpsRule> Rules;
};

// Replaces or inserts one rule. A stream without `Rule` gives a rule as built in code.
struct CTL_APP_IPS_SET_ZTFILTERRULE {
  ZtAppIpsRule Rule;
};
struct CTL_APP_IPS_INSERT_ZTFILTERRULE {
  ZtAppIpsRule Rule;
};

// Deletes the rule with identifier `RID`.
struct CTL_APP_IPS_DEL_ZTFILTERRULE {
  DWORD RID = 0;
};

// Moves a rule by a signed number of places.
struct CTL_APP_IPS_CHANGE_ZTFILTERRULE_PRIORITY {
  DWORD RID = 0;
  int32_t Step = 0;
};

static_assert(sizeof(CTL_APP_IPS_GET_DEFAULT_RULE_ALLOW) == 8);
static_assert(sizeof(CTL_TEST_APP_IPS_OUT) == 1 && sizeof(CTL_IS_RULE_APP_CHANGE_OUT) == 1 &&
              sizeof(CTL_IS_PRINT_SCREEN_LOCK_OUT) == 1);
static_assert(sizeof(CTL_APP_IPS_DEL_ZTFILTERRULE) == 4);
static_assert(sizeof(CTL_APP_IPS_CHANGE_ZTFILTERRULE_PRIORITY) == 8 &&
              offsetof(CTL_APP_IPS_CHANGE_ZTFILTERRULE_PRIORITY, Step) == 4);

ZT_RECORD_TYPE(ZtAppIpsRule);
ZT_RECORD_TYPE(ZtAppIpsDefRule);
ZT_RECORD_TYPE(CTL_APP_IPS_GET_DEFAULT_RULE_ALLOW);
ZT_RECORD_TYPE(CTL_OUT_APP_IPS_DEFAULT_RULE);
ZT_RECORD_TYPE(CTL_TEST_APP_IPS);
ZT_RECORD_TYPE(CTL_TEST_APP_IPS_OUT);
ZT_RECORD_TYPE(CTL_IS_RULE_APP_CHANGE);
ZT_RECORD_TYPE(CTL_IS_RULE_APP_CHANGE_OUT);
ZT_RECORD_TYPE(CTL_IS_PRINT_SCREEN_LOCK);
ZT_RECORD_TYPE(CTL_IS_PRINT_SCREEN_LOCK_OUT);
ZT_RECORD_TYPE(CTL_APP_IPS_GET_ZTFILTERRULES);
ZT_RECORD_TYPE(CTL_GET_IPS_APPL_CONTOL_FULL);
ZT_RECORD_TYPE(CTL_OUT_GET_APP_IPS_RULES);
ZT_RECORD_TYPE(CTL_SET_APP_IPS_RULES_LIST);
ZT_RECORD_TYPE(CTL_APP_IPS_SET_ZTFILTERRULE);
ZT_RECORD_TYPE(CTL_APP_IPS_INSERT_ZTFILTERRULE);
ZT_RECORD_TYPE(CTL_APP_IPS_DEL_ZTFILTERRULE);
ZT_RECORD_TYPE(CTL_APP_IPS_CHANGE_ZTFILTERRULE_PRIORITY);
ZT_RECORD_TYPE(CTL_APP_IPS_SET_DEFAULT_RULE_ALLOW);

// Registers the application-control rule types, the rule set's holder and its messages.
void RegisterAppRuleRecords(TypeRegistry& registry);

}  // namespace zt
