// The application-control settings holders: the rule set (holder 2) and the registry-key
// store (holder 6), with the messages that carry them whole. Their loads from the driver and
// stores to it are defined with the driver channel (zt/driver/app_control_holders.cpp).
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/status.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/records/ipsids/app_rules.h"
#include "zt/records/ipsids/reg_keys.h"
#include "zt/records/ipsids/settings_holder.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class ZtAppRules;
class ZtAppIPSRegStorageKeysCtrl;
ZT_RECORD_TYPE(ZtAppRules);
ZT_RECORD_TYPE(ZtAppIPSRegStorageKeysCtrl);

// The whole application-control rule set: the rules, the default masks of the default,
// trusted and untrusted classes of process, and their audit flags and journal levels. Built
// with no rules, empty masks, audit flags and journal levels 0; reset to 28-entry masks.
class ZtAppRules : public TSecSrvSettings<ZtAppRules, 2> {
 public:
  static constexpr int32_t kMaskEntries = 28;
  // Mask byte of the trusted and untrusted classes after a reset.
  static constexpr WireBool kClassMaskValue = 2;

  ZtAppRules() noexcept = default;
  ZtAppRules(const ZtAppRules&) noexcept = default;
  ZtAppRules& operator=(const ZtAppRules&) noexcept = default;
  // Takes the other's arrays without copying them.
  ZtAppRules& operator=(ZtAppRules&& other) noexcept;

  Status LoadFromDriver(TZtMainDriver& driver) override;
  Status SaveToDriver(TZtMainDriver& driver) override;
  // Sets the `Enabled` of every rule from the first entry naming its `RID`.
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) override;
  // The two fixed entries {1, on} and {0, on} that peers expect, then one entry per rule.
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) override;
  // The registered defaults, then `DefRules` 28 entries of 1 and the other two masks 28
  // entries of 2. Every step is done whatever the earlier ones met; the first failure is
  // returned.
  Status ResetToDefaults() override;

  ZtArray<ZtAppIpsRule> Rules;
  ZtArray<WireBool> DefRules;
  ZtArray<WireBool> DefRulesTrust;
  ZtArray<WireBool> DefRulesNotTrust;
  WireBool AuditOkDef = 0;
  WireBool AuditErrorDef = 0;
  WireBool AuditOkTrust = 0;
  WireBool AuditErrorTrust = 0;
  WireBool AuditOkNotTrust = 0;
  WireBool AuditErrorNotTrust = 0;
  DWORD JournalLevelDef = 0;
  DWORD JournalLevelTrust = 0;
  DWORD JournalLevelNotTrust = 0;
};

// The whole rule set as the driver sends it, and as it is sent to the driver.
struct CTL_OUT_GET_IPS_APPL_CONTOL_FULL {
  ZtAppRules m_AppRules;
};
struct CTL_SET_IPS_APPL_CONTOL_FULL {
  ZtAppRules m_AppRules;
};

// Every key group. Groups and keys share one identifier space in the rule-state entries.
class ZtAppIPSRegStorageKeysCtrl : public TSecSrvSettings<ZtAppIPSRegStorageKeysCtrl, 6> {
 public:
  ZtAppIPSRegStorageKeysCtrl() noexcept = default;
  ZtAppIPSRegStorageKeysCtrl(const ZtAppIPSRegStorageKeysCtrl&) noexcept = default;
  ZtAppIPSRegStorageKeysCtrl& operator=(const ZtAppIPSRegStorageKeysCtrl&) noexcept = default;
  // Takes the other's groups without copying them.
  ZtAppIPSRegStorageKeysCtrl& operator=(ZtAppIPSRegStorageKeysCtrl&& other) noexcept {
    m_GroupsKeys.Swap(other.m_GroupsKeys);
    return *this;
  }

  Status LoadFromDriver(TZtMainDriver& driver) override;
  Status SaveToDriver(TZtMainDriver& driver) override;
  // Sets the `m_Enable` of every group, and of every key, from the first entry naming its id.
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) override;
  // Each group's entry, directly followed by the entries of its keys.
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) override;
  // No groups.
  Status ResetToDefaults() override;

  ZtArray<ZtAppIPSRegGroupKeysCtrl> m_GroupsKeys;
};

// The whole store as the driver sends it, and as it is sent to the driver: only the groups
// travel.
struct CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL {
  ZtAppIPSRegStorageKeysCtrl m_data;
};
struct CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL {
  ZtAppIPSRegStorageKeysCtrl m_data;
};

ZT_RECORD_TYPE(CTL_OUT_GET_IPS_APPL_CONTOL_FULL);
ZT_RECORD_TYPE(CTL_SET_IPS_APPL_CONTOL_FULL);
ZT_RECORD_TYPE(CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL);
ZT_RECORD_TYPE(CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL);

// Registers the two holders and the messages that carry them whole, after the rules and the
// registry keys they hold.
void RegisterAppControlHolderRecords(TypeRegistry& registry);

}  // namespace zt
