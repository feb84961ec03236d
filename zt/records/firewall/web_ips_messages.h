// Web-filter, filtration-setup and IPS control messages of the filter driver.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/web_rules.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/policy/ids_settings.h"
#include "zt/records/policy/without_driver.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One-byte enumeration of the firewall's user-inactivity setting. Only its numbers travel.
enum class FirewallUserInactive : uint8_t {};

// The driver's web database; answers CTL_FW_GET_WEB_DATABASE.
struct CTL_FW_OUT_WEB_DATABASE {
  FwWebDatabase m_database;
};

// The driver's web rules; answers CTL_FW_GET_WEB_RULES. A new or reset message holds no
// rules and action 0: the driver is not asked.
struct CTL_FW_OUT_WEB_RULES {
  FwWebRules m_rules{WithoutDriver{}};
};

// Adds or replaces one web rule; answered with CTL_FW_OUT_WEB_RULE.
struct CTL_FW_SET_WEB_RULE {
  FwWebRule m_rule;
};

// The identifier of the web rule set.
struct CTL_FW_OUT_WEB_RULE {
  DWORD m_id = 0;
};

// Deletes the web rules with the given identifiers.
struct CTL_FW_DEL_WEB_RULE_ID_ARRAY {
  ZtArray<DWORD> m_ruleIdArr;
};

// Replaces the driver's web rules. A new or reset message holds no rules and action 0: the
// driver is not asked.
struct CTL_FW_SET_WEB_RULES {
  FwWebRules m_rules{WithoutDriver{}};
};

// Whether something was changed.
struct CTL_FW_OUT_CHANGED {
  BOOL m_wasChanged = 0;
};

#pragma pack(push, 1)

// The action taken when no web rule applies.
struct CTL_FW_SET_WEB_DEFAULT_RULE {
  FwWebAct m_defRuleAct{};
};

#pragma pack(pop)

// The CRC query of the web rules; answered with CTLS_OUT_FW_CRC32.
struct CTLS_IN_FW_GET_WEB_RULES_CRC32 {
  DWORD crc32 = 0;
};

// The driver's filtration setup; answers CTL_FW_GET_FILTRATION_SETUP. A new or reset
// message holds the values of ZtFwFiltrationSetup::SetDefaults: the driver is not asked.
struct CTL_FW_OUT_FILTRATION_SETUP {
  ZtFwFiltrationSetup m_FiltrationSetup{WithoutDriver{}};
};

// Sets the driver's filtration setup; defaults as CTL_FW_OUT_FILTRATION_SETUP.
struct CTL_FW_SET_FILTRATION_SETUP {
  ZtFwFiltrationSetup m_FiltrationSetup{WithoutDriver{}};
};

// Sets the driver's IDS switches; answered with CTL_OUT_EMPTY.
struct CTL_IPS_SET_GLOBAL_SETTINGS {
  ZT_IDS_Settings m_IDS_Settings;
};

// Sets the driver's signature-update settings; answered with CTL_OUT_EMPTY. A new or reset
// message carries a plain value (empty `Url`).
struct CTL_IPS_SET_UPDATE_SETTINGS {
  CIDSUpdateSettings m_Update;
};

#pragma pack(push, 1)

// Whether the IPS is active; answers CTL_IN_IPS_GET_ACTIVATE.
struct CTL_OUT_IPS_GET_ACTIVATE {
  BOOL m_bIPSActive = 0;
};

// Activates or deactivates the IPS; answered with CTL_OUT_EMPTY.
struct CTL_IN_IPS_SET_ACTIVATE {
  BOOL m_bIPSActive = 0;
};

// Whether the IPS analyses the operating system's journal.
struct CTL_OUT_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL {
  BOOL m_bEnable = 0;
};

// Whether the IPS analyses the network rules.
struct CTL_OUT_IPS_GET_ENABLE_ANALIZE_NET_RULES {
  BOOL m_bEnable = 0;
};

// Sets the firewall's user-inactivity setting.
struct CTL_FW_SET_USER_INACTIVE {
  FirewallUserInactive userInactive{};
};

// The firewall's user-inactivity setting; answers CTL_FW_GET_USER_INACTIVE.
struct CTL_FW_OUT_USER_INACTIVE {
  FirewallUserInactive userInactive{};
};

#pragma pack(pop)

// Switches the web rules with the given identifiers on or off.
struct CTL_FW_ENABLE_WEB_RULE_ID_ARRAY {
  ZtArray<DWORD> m_ruleIdArr;
  WireBool m_enabled = 0;
};

// Moves the web rules with the given identifiers by `m_shift` places (negative: forwards).
struct CTL_FW_SHIFT_WEB_RULE_ID_ARRAY {
  ZtArray<DWORD> m_ruleIdArr;
  int32_t m_shift = 0;
};

#pragma pack(push, 1)

// The firewall and IPS soft-mode switches.
struct CTL_FW_SET_FW_IPS_SOFT_MODE {
  BOOL bFirewallSoftMode = 0;
  BOOL bIPSSoftMode = 0;
};

// The firewall's enable switch and user-inactivity setting; answers CTL_FW_GET_FW_ENABLED.
struct CTL_OUT_GET_FW_ENABLED {
  BOOL bFWEnabled = 1;
  FirewallUserInactive userInactive{};
};

// The three enable switches; answers CTL_FW_GET_ALL_ENABLED.
struct CTL_FW_OUT_ALL_ENABLED {
  BOOL m_bIsFWEnabled = 0;
  BOOL m_bIsFWFiltrationEnabled = 0;
  BOOL m_bIsIPSEnabled = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTL_FW_SET_WEB_DEFAULT_RULE) == 2);
static_assert(sizeof(CTL_OUT_IPS_GET_ACTIVATE) == 4 && sizeof(CTL_IN_IPS_SET_ACTIVATE) == 4 &&
              sizeof(CTL_OUT_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL) == 4 &&
              sizeof(CTL_OUT_IPS_GET_ENABLE_ANALIZE_NET_RULES) == 4);
static_assert(sizeof(CTL_FW_SET_USER_INACTIVE) == 1 && sizeof(CTL_FW_OUT_USER_INACTIVE) == 1);
static_assert(sizeof(CTL_FW_SET_FW_IPS_SOFT_MODE) == 8 &&
              offsetof(CTL_FW_SET_FW_IPS_SOFT_MODE, bIPSSoftMode) == 4);
static_assert(sizeof(CTL_OUT_GET_FW_ENABLED) == 5 &&
              offsetof(CTL_OUT_GET_FW_ENABLED, userInactive) == 4);
static_assert(sizeof(CTL_FW_OUT_ALL_ENABLED) == 12 &&
              offsetof(CTL_FW_OUT_ALL_ENABLED, m_bIsFWFiltrationEnabled) == 4 &&
              offsetof(CTL_FW_OUT_ALL_ENABLED, m_bIsIPSEnabled) == 8);

// Requests without content.
struct CTL_FW_GET_WEB_DATABASE {};                   // answered with CTL_FW_OUT_WEB_DATABASE
struct CTL_FW_GET_WEB_RULES {};                      // answered with CTL_FW_OUT_WEB_RULES
struct CTL_FW_GET_FILTRATION_SETUP {};               // answered with CTL_FW_OUT_FILTRATION_SETUP
struct CTL_IPS_GET_GLOBAL_SETTINGS {};               // answered with a ZT_IDS_Settings
struct CTL_IPS_GET_UPDATE_SETTINGS {};               // answered with a CIDSUpdateSettings
struct CTL_IN_IPS_GET_ACTIVATE {};                   // answered with CTL_OUT_IPS_GET_ACTIVATE
struct CTL_IN_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL {};  // answered with the _OUT_ record of the name
struct CTL_IN_IPS_GET_ENABLE_ANALIZE_NET_RULES {};   // answered with the _OUT_ record of the name
struct CTL_FW_GET_ALL_ENABLED {};                    // answered with CTL_FW_OUT_ALL_ENABLED
struct CTL_FW_GET_USER_INACTIVE {};                  // answered with CTL_FW_OUT_USER_INACTIVE

ZT_RECORD_TYPE(CTL_FW_OUT_WEB_DATABASE);
ZT_RECORD_TYPE(CTL_FW_OUT_WEB_RULES);
ZT_RECORD_TYPE(CTL_FW_SET_WEB_RULE);
ZT_RECORD_TYPE(CTL_FW_OUT_WEB_RULE);
ZT_RECORD_TYPE(CTL_FW_DEL_WEB_RULE_ID_ARRAY);
ZT_RECORD_TYPE(CTL_FW_SET_WEB_RULES);
ZT_RECORD_TYPE(CTL_FW_OUT_CHANGED);
ZT_RECORD_TYPE(CTL_FW_SET_WEB_DEFAULT_RULE);
ZT_RECORD_TYPE(CTLS_IN_FW_GET_WEB_RULES_CRC32);
ZT_RECORD_TYPE(CTL_FW_OUT_FILTRATION_SETUP);
ZT_RECORD_TYPE(CTL_FW_SET_FILTRATION_SETUP);
ZT_RECORD_TYPE(CTL_IPS_SET_GLOBAL_SETTINGS);
ZT_RECORD_TYPE(CTL_IPS_SET_UPDATE_SETTINGS);
ZT_RECORD_TYPE(CTL_OUT_IPS_GET_ACTIVATE);
ZT_RECORD_TYPE(CTL_IN_IPS_SET_ACTIVATE);
ZT_RECORD_TYPE(CTL_OUT_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL);
ZT_RECORD_TYPE(CTL_OUT_IPS_GET_ENABLE_ANALIZE_NET_RULES);
ZT_RECORD_TYPE(CTL_FW_SET_USER_INACTIVE);
ZT_RECORD_TYPE(CTL_FW_OUT_USER_INACTIVE);
ZT_RECORD_TYPE(CTL_FW_ENABLE_WEB_RULE_ID_ARRAY);
ZT_RECORD_TYPE(CTL_FW_SHIFT_WEB_RULE_ID_ARRAY);
ZT_RECORD_TYPE(CTL_FW_SET_FW_IPS_SOFT_MODE);
ZT_RECORD_TYPE(CTL_OUT_GET_FW_ENABLED);
ZT_RECORD_TYPE(CTL_FW_OUT_ALL_ENABLED);
ZT_RECORD_TYPE(CTL_FW_GET_WEB_DATABASE);
ZT_RECORD_TYPE(CTL_FW_GET_WEB_RULES);
ZT_RECORD_TYPE(CTL_FW_GET_FILTRATION_SETUP);
ZT_RECORD_TYPE(CTL_IPS_GET_GLOBAL_SETTINGS);
ZT_RECORD_TYPE(CTL_IPS_GET_UPDATE_SETTINGS);
ZT_RECORD_TYPE(CTL_IN_IPS_GET_ACTIVATE);
ZT_RECORD_TYPE(CTL_IN_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL);
ZT_RECORD_TYPE(CTL_IN_IPS_GET_ENABLE_ANALIZE_NET_RULES);
ZT_RECORD_TYPE(CTL_FW_GET_ALL_ENABLED);
ZT_RECORD_TYPE(CTL_FW_GET_USER_INACTIVE);

// Registers this file's record types in declaration order.
void RegisterWebIpsMessageRecords(TypeRegistry& registry);

}  // namespace zt
