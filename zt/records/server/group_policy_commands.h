// Group-policy and blocked-extension commands.
#pragma once

#include "zt/core/array.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/server/command.h"
#include "zt/records/sync/group_policy.h"
#include "zt/records/sync/inheritance_masks.h"

namespace zt {

// Ask for the full policy information of the named group (its parent's name, its policy with
// the inheritance mask, the parent's calculated policy), and for its policy with the mask.
struct SS_CMD_GET_FULL_INFO_GROUP_POLICY : SsGroupNameCommand {};
struct SS_OUT_GET_FULL_INFO_GROUP_POLICY {
  ZTUString ParentGroupName;
  TSSEditMaskedPolicy PolicyEdit;
  TSSGroupPolicy ParentPolicyCalc;
};
struct SS_CMD_GET_GROUP_POLICY : SsGroupNameCommand {};

// A policy with its inheritance mask: a group's, as answered, and one common to the groups.
struct SsMaskedPolicyCommand {
  TSSEditMaskedPolicy maskedPolicy;
};
struct SS_OUT_GET_GROUP_POLICY : SsMaskedPolicyCommand {};

// Sets the policy, or the firewall policy, of the named group with its inheritance mask.
struct SsGroupMaskedPolicyCommand {
  ZTUString groupName;
  TSSEditMaskedPolicy maskedPolicy;
};
struct SS_CMD_SET_GROUP_POLICY : SsGroupMaskedPolicyCommand {};
struct SS_CMD_SET_GROUP_FIREWALL_POLICY : SsGroupMaskedPolicyCommand {};
struct SS_CMD_SET_COMMON_GROUPS_POLICY : SsMaskedPolicyCommand {};

// The firewall global settings of the groups with their inheritance mask. The settings'
// default is the constructor's and asks nothing of the driver.
struct SS_CMD_SET_FW_GROUPS_POLICY {
  ZTFW_GlobalSettings m_Policy;
  ZTFW_MaskGlobalSettings m_MaskPolicy;
};

// The firewall rule states of the groups, one entry per rule.
struct SS_CMD_SET_NEW_GROUPS_POLICY {
  ZtArray<TSSFWGroupPolicy> ztFWGroupPolicy;
};

// Ask for the calculated blocked extensions of the named group, and for those set for it.
struct SS_CMD_GET_CALC_BLOCKED_EXTS : SsGroupNameCommand {};
struct SS_CMD_GET_BLOCKED_EXTS : SsGroupNameCommand {};

#pragma pack(push, 1)

// One blocked-extension table: a group's calculated table, or the table set for all groups.
struct SsBlockedExtsCommand {
  TZtBlockedExts blockedExts;
};
struct SS_OUT_GET_CALC_BLOCKED_EXTS : SsBlockedExtsCommand {};
struct SS_CMD_SET_BLOCKED_EXTS_ALL : SsBlockedExtsCommand {};

// The table set for a group, and whether it is inherited.
struct SS_OUT_GET_BLOCKED_EXTS {
  TZtBlockedExts blockedExts;
  BOOL inherited = 0;
};

#pragma pack(pop)

static_assert(sizeof(SS_OUT_GET_CALC_BLOCKED_EXTS) == 5764 &&
              sizeof(SS_CMD_SET_BLOCKED_EXTS_ALL) == 5764);
static_assert(sizeof(SS_OUT_GET_BLOCKED_EXTS) == 5768 &&
              offsetof(SS_OUT_GET_BLOCKED_EXTS, inherited) == 5764);

// Sets the blocked extensions of the named group and whether they are inherited.
struct SS_CMD_SET_BLOCKED_EXTS {
  ZTUString groupName;
  TZtBlockedExts blockedExts;
  BOOL inherited = 0;
};

ZT_RECORD_TYPE(SS_CMD_GET_FULL_INFO_GROUP_POLICY);
ZT_RECORD_TYPE(SS_OUT_GET_FULL_INFO_GROUP_POLICY);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_POLICY);
ZT_RECORD_TYPE(SS_OUT_GET_GROUP_POLICY);
ZT_RECORD_TYPE(SS_CMD_SET_GROUP_POLICY);
ZT_RECORD_TYPE(SS_CMD_SET_GROUP_FIREWALL_POLICY);
ZT_RECORD_TYPE(SS_CMD_SET_COMMON_GROUPS_POLICY);
ZT_RECORD_TYPE(SS_CMD_SET_FW_GROUPS_POLICY);
ZT_RECORD_TYPE(SS_CMD_SET_NEW_GROUPS_POLICY);
ZT_RECORD_TYPE(SS_CMD_GET_CALC_BLOCKED_EXTS);
ZT_RECORD_TYPE(SS_OUT_GET_CALC_BLOCKED_EXTS);
ZT_RECORD_TYPE(SS_CMD_GET_BLOCKED_EXTS);
ZT_RECORD_TYPE(SS_OUT_GET_BLOCKED_EXTS);
ZT_RECORD_TYPE(SS_CMD_SET_BLOCKED_EXTS);
ZT_RECORD_TYPE(SS_CMD_SET_BLOCKED_EXTS_ALL);

// Registers this file's record types in declaration order.
void RegisterGroupPolicyCommandRecords(TypeRegistry& registry);

}  // namespace zt
