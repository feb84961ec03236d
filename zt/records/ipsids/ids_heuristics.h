// IDS heuristics, the protection levels of network-threat protection, application control and
// registry protection, and the IPS group-settings request.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/firewall/rule_commands.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/records/ipsids/app_notifications.h"
#include "zt/records/ipsids/settings_holder.h"
#include "zt/records/policy/ids_settings.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A protection level; only its numbers travel.
enum class ZTIPSLevelSecurity : uint32_t {};

#pragma pack(push, 1)

// The setting of one heuristic attack type.
struct CIDSHrsAttackType {
  WireBool m_Enable = 0;
  DWORD m_Level = 0;
  WireBool m_bUserModifiedRule = 0;

  friend bool operator==(const CIDSHrsAttackType&, const CIDSHrsAttackType&) = default;
};

#pragma pack(pop)

static_assert(sizeof(CIDSHrsAttackType) == 6 && offsetof(CIDSHrsAttackType, m_Level) == 1);

// One common heuristic parameter, held as text.
struct CIDSHrsParam {
  ZTUString m_Param;
  WireBool m_bUserModifiedRule = 0;

  // Texts as SmartCompare sees them with case respected: "15" equals "015", "abc" differs
  // from "ABC".
  friend bool operator==(const CIDSHrsParam&, const CIDSHrsParam&) = default;
};

// The heuristics block: the global block and journal levels with their user-modified flags,
// the attack types and the common parameters.
struct CIDSHeuristics {
  DWORD m_GlobalLevelBLock = 10;
  WireBool m_bUserModifiedLevelBLock = 0;
  DWORD m_GlobalLevelJournal = 2;
  WireBool m_bUserModifiedLevelJournal = 0;
  ZtArray<CIDSHrsAttackType> m_AttackTypes;
  ZtArray<CIDSHrsParam> m_CommonParams;

  // Every member; the arrays by count and element by element.
  friend bool operator==(const CIDSHeuristics&, const CIDSHeuristics&) = default;
};

// The IDS/IPS settings that are not rule lists, and their holder (id 7): the heuristics, the
// IDS switches, the update settings and the application-control notifications. They travel
// as group settings in 47 numbered rule-state entries.
struct CSsIDSHeuristics : TSecSrvSettings<CSsIDSHeuristics, 7> {
  // The heuristics' attack types and common parameters, addressed by position.
  static constexpr int32_t kAttackTypes = 18;
  static constexpr int32_t kCommonParams = 7;
  // Rule-state entries: attack types from 0, parameters from 19, the two levels at 27 and
  // 28, the switches from 29, the update settings at 38 and 39, the update kinds from 40,
  // the notifications at 46.
  static constexpr uint32_t kParamStates = 19;
  static constexpr uint32_t kLevelStates = 27;
  static constexpr uint32_t kSwitchStates = 29;
  static constexpr uint32_t kUpdateStates = 38;
  static constexpr uint32_t kUpdateKindStates = 40;
  static constexpr uint32_t kNotificationState = 46;
  static constexpr uint32_t kRuleStates = 47;

  CIDSHeuristics m_Heuristics;
  ZT_IDS_Settings m_IDS_Settings;
  CIDSUpdateSettings m_Update;
  ZtAppIpsNotifications m_AppControlNotifications;

  // 18 zero attack types and 7 empty parameters; a refused allocation leaves them fewer.
  CSsIDSHeuristics() noexcept;
  CSsIDSHeuristics(const CSsIDSHeuristics&) noexcept = default;
  CSsIDSHeuristics& operator=(const CSsIDSHeuristics&) noexcept = default;
  // Takes the other's settings without copying its arrays and texts.
  CSsIDSHeuristics& operator=(CSsIDSHeuristics&& other) noexcept;

  // The four parts from the driver, each taken only when its read succeeded; the first
  // failure ends the load.
  Status LoadFromDriver(TZtMainDriver& driver) override;
  // Brings the driver's IPS activation in line with the IDS switch, then stores each part
  // that differs from the driver's copy; the first failure ends the save.
  Status SaveToDriver(TZtMainDriver& driver) override;
  // Takes the settings from 47 or more entries, each by its id; fewer change nothing. An entry
  // that cannot be taken leaves its setting as it was: a malformed payload is skipped, while a
  // text that cannot be copied (too long: kStatusStringTooLong, 0xE0000303) and an allocation
  // the heap refuses are returned, the first of them, after every entry has been looked at.
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) override;
  // Exactly 47 entries, ids 0 to 46; the parameters are made exactly 7 first. The status
  // of writing the notifications.
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) override;
  // The heuristics only: levels 10 and 2, 18 zero attack types, and the fixed parameters
  // "450", "", "", "15", "", "5", "138, 139, 445".
  Status ResetToDefaults() override;
};

// The driver's heuristics.
struct CTL_OUT_GET_IDS_HEURISTICS {
  CIDSHeuristics m_IDSHeuristics;
};

// New heuristics for the driver.
struct CTL_SET_IDS_HEURISTICS {
  CIDSHeuristics m_IPSHeuristics;
};

#pragma pack(push, 1)

// Sets the two global levels.
struct CTL_SET_IDS_HEURISTICS_GLOBAL {
  DWORD m_GlobalLevelBLock = 10;
  DWORD m_GlobalLevelJournal = 2;
};

// Sets one attack type by its index.
struct CTL_SET_IDS_HEURISTICS_ATTACK_TYPE {
  int32_t m_Index = 0;
  CIDSHrsAttackType m_Value;
};

// Network-threat protection level and lock period, set and read.
struct CTL_SET_IDS_HEURISTICS_LEVEL_SECURITY {
  ZTIPSLevelSecurity m_ProtectionNetworkThreats{2};
  DWORD m_LockPeriod = 15;
};
struct CTL_OUT_GET_IPS_HEURISTICS_LEVEL_SECURITY {
  ZTIPSLevelSecurity m_ProtectionNetworkThreats{2};
  DWORD m_LockPeriod = 15;
};

// Application-control level, set and read.
struct CTL_APP_IPS_SET_LEVEL_SECURITY {
  ZTIPSLevelSecurity m_ApplicationControl{2};
};
struct CTL_OUT_GET_APP_IPS_LEVEL_SECURITY {
  ZTIPSLevelSecurity m_ApplicationControl{2};
};

// Registry-protection level, set and read.
struct CTL_APP_IPS_REG_KEY_SET_LEVEL_SECURITY {
  ZTIPSLevelSecurity m_ProtectionRegistry{2};
};
struct CTL_OUT_GET_APP_IPS_REG_KEY_LEVEL_SECURITY {
  ZTIPSLevelSecurity m_ProtectionRegistry{2};
};

// Every protection level, the extended address-spoofing switch and the lock period at once.
struct CTL_SET_IPS_LEVEL_SECURITY {
  ZTIPSLevelSecurity m_ProtectionNetworkThreats{2};
  BOOL m_ExtendIPSpoof = 0;
  DWORD m_LockPeriod = 15;
  ZTIPSLevelSecurity m_ProtectionRegistry{2};
  ZTIPSLevelSecurity m_ApplicationControl{2};
};

// The driver's answer: its levels default to 5, and its members come in another order.
struct CTL_OUT_GET_IPS_LEVEL_SECURITY {
  ZTIPSLevelSecurity m_ProtectionNetworkThreats{5};
  ZTIPSLevelSecurity m_ProtectionRegistry{5};
  ZTIPSLevelSecurity m_ApplicationControl{5};
  BOOL m_ExtendIPSpoof = 0;
  DWORD m_LockPeriod = 15;
};

#pragma pack(pop)

static_assert(sizeof(CTL_SET_IDS_HEURISTICS_GLOBAL) == 8 &&
              sizeof(CTL_SET_IDS_HEURISTICS_ATTACK_TYPE) == 10 &&
              offsetof(CTL_SET_IDS_HEURISTICS_ATTACK_TYPE, m_Value) == 4 &&
              sizeof(CTL_SET_IDS_HEURISTICS_LEVEL_SECURITY) == 8 &&
              sizeof(CTL_OUT_GET_IPS_HEURISTICS_LEVEL_SECURITY) == 8 &&
              sizeof(CTL_APP_IPS_SET_LEVEL_SECURITY) == 4 &&
              sizeof(CTL_OUT_GET_APP_IPS_LEVEL_SECURITY) == 4 &&
              sizeof(CTL_APP_IPS_REG_KEY_SET_LEVEL_SECURITY) == 4 &&
              sizeof(CTL_OUT_GET_APP_IPS_REG_KEY_LEVEL_SECURITY) == 4 &&
              sizeof(CTL_SET_IPS_LEVEL_SECURITY) == 20 &&
              sizeof(CTL_OUT_GET_IPS_LEVEL_SECURITY) == 20);

// Sets one common parameter by its index.
struct CTL_SET_IDS_HEURISTICS_COMMON_PARAM {
  int32_t m_Index = 0;
  CIDSHrsParam m_Value;
};

// Asks for the IPS settings of one group.
struct CTL_GET_IPS_GROUP_SETTINGS {
  ZTUString groupName;
  ZtIpsSettingsId groupID{8};
};

// Sets the IPS settings of one group as rule-state entries.
struct CTL_SET_IPS_GROUP_SETTINGS {
  ZTUString groupName;
  ZtIpsSettingsId groupID{8};
  ZtArray<TSSFWGroupPolicy> ztGroupSettings;
};

// Requests without parameters.
struct CTL_GET_IDS_HEURISTICS {};
struct CTL_GET_IDS_APP_LIST {};
struct CTL_RESET_IDS_HEURISTICS {};
struct CTL_GET_IPS_HEURISTICS_LEVEL_SECURITY {};
struct CTL_GET_APP_IPS_LEVEL_SECURITY {};
struct CTL_GET_APP_IPS_REG_KEY_LEVEL_SECURITY {};
struct CTL_GET_IPS_LEVEL_SECURITY {};

ZT_RECORD_TYPE(CIDSHrsAttackType);
ZT_RECORD_TYPE(CIDSHrsParam);
ZT_RECORD_TYPE(CIDSHeuristics);
ZT_RECORD_TYPE(CSsIDSHeuristics);
ZT_RECORD_TYPE(CTL_GET_IDS_HEURISTICS);
ZT_RECORD_TYPE(CTL_GET_IDS_APP_LIST);
ZT_RECORD_TYPE(CTL_OUT_GET_IDS_HEURISTICS);
ZT_RECORD_TYPE(CTL_SET_IDS_HEURISTICS);
ZT_RECORD_TYPE(CTL_RESET_IDS_HEURISTICS);
ZT_RECORD_TYPE(CTL_SET_IDS_HEURISTICS_GLOBAL);
ZT_RECORD_TYPE(CTL_SET_IDS_HEURISTICS_ATTACK_TYPE);
ZT_RECORD_TYPE(CTL_SET_IDS_HEURISTICS_COMMON_PARAM);
ZT_RECORD_TYPE(CTL_SET_IDS_HEURISTICS_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_APP_IPS_SET_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_APP_IPS_REG_KEY_SET_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_GET_IPS_HEURISTICS_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_OUT_GET_IPS_HEURISTICS_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_GET_APP_IPS_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_OUT_GET_APP_IPS_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_GET_APP_IPS_REG_KEY_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_OUT_GET_APP_IPS_REG_KEY_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_GET_IPS_GROUP_SETTINGS);
ZT_RECORD_TYPE(CTL_SET_IPS_GROUP_SETTINGS);
ZT_RECORD_TYPE(CTL_SET_IPS_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_GET_IPS_LEVEL_SECURITY);
ZT_RECORD_TYPE(CTL_OUT_GET_IPS_LEVEL_SECURITY);

// The heuristics travel as the one member of their messages: a block is sent, and a reply
// read into one, without a copy (the driver channel lets the block stand in for the messages,
// zt/driver/typed_requests.h).
static_assert(sizeof(CTL_OUT_GET_IDS_HEURISTICS) == sizeof(CIDSHeuristics) &&
              sizeof(CTL_SET_IDS_HEURISTICS) == sizeof(CIDSHeuristics));

// Registers this file's record types in declaration order.
void RegisterIdsHeuristicsRecords(TypeRegistry& registry);

}  // namespace zt
