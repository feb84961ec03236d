// Group-policy and blocked-extension commands.
#include "zt/records/server/group_policy_commands.h"

#include "zt/records/server/command_members.h"

// Pairs each member of the group-policy and blocked-extension records with the name of its
// declared type, then registers those records. Commands that name only a group reuse
// GroupNameMembers, and other records with equal members share a list declared here, so editing a
// shared list alters every record bound to it. RegisterGroupPolicyCommandRecords finally passes
// the described types to the registry, so a new record needs both a description and an entry
// there.
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_FULL_INFO_GROUP_POLICY, GroupNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_FULL_INFO_GROUP_POLICY) {
  ZT_MEMBER(ParentGroupName, "ZTUString");
  ZT_MEMBER(PolicyEdit, "TSSEditMaskedPolicy");
  ZT_MEMBER(ParentPolicyCalc, "TSSGroupPolicy");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_POLICY, GroupNameMembers);

// Serves a reply and a request alike: both inherit maskedPolicy from SsMaskedPolicyCommand, which
// is why one list fits the two.
ZT_SHARED_MEMBERS(MaskedPolicyMembers) { ZT_MEMBER(maskedPolicy, "TSSEditMaskedPolicy"); }
ZT_SHARED_MEMBERS(GroupMaskedPolicyMembers) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(maskedPolicy, "TSSEditMaskedPolicy");
}
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_GROUP_POLICY, MaskedPolicyMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_GROUP_POLICY, GroupMaskedPolicyMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_GROUP_FIREWALL_POLICY, GroupMaskedPolicyMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_COMMON_GROUPS_POLICY, MaskedPolicyMembers);

ZT_DESCRIBE(zt::SS_CMD_SET_FW_GROUPS_POLICY) {
  ZT_MEMBER(m_Policy, "ZTFW_GlobalSettings");
  ZT_MEMBER(m_MaskPolicy, "ZTFW_MaskGlobalSettings");
}

ZT_DESCRIBE(zt::SS_CMD_SET_NEW_GROUPS_POLICY) {
  ZT_MEMBER(ztFWGroupPolicy, "ZtArray<TSSFWGroupPolicy>");
}

ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CALC_BLOCKED_EXTS, GroupNameMembers);

ZT_SHARED_MEMBERS(BlockedExtsMembers) { ZT_MEMBER(blockedExts, "TZtBlockedExts"); }
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_CALC_BLOCKED_EXTS, BlockedExtsMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_BLOCKED_EXTS, GroupNameMembers);

// The flag follows the table directly: in the packed struct the table fills bytes 0 to 5763 and
// inherited starts at 5764, for 5768 bytes in all.
ZT_DESCRIBE(zt::SS_OUT_GET_BLOCKED_EXTS) {
  ZT_MEMBER(blockedExts, "TZtBlockedExts");
  ZT_MEMBER(inherited, "BOOL");
}

ZT_DESCRIBE(zt::SS_CMD_SET_BLOCKED_EXTS) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(blockedExts, "TZtBlockedExts");
  ZT_MEMBER(inherited, "BOOL");
}

ZT_DESCRIBE_WITH(zt::SS_CMD_SET_BLOCKED_EXTS_ALL, BlockedExtsMembers);

namespace zt {

// The order follows the header's ZT_RECORD_TYPE lines, where each blocked-extension request is
// followed by its reply.
void RegisterGroupPolicyCommandRecords(TypeRegistry& registry) {
  RegisterRecords<
      SS_CMD_GET_FULL_INFO_GROUP_POLICY, SS_OUT_GET_FULL_INFO_GROUP_POLICY, SS_CMD_GET_GROUP_POLICY,
      SS_OUT_GET_GROUP_POLICY, SS_CMD_SET_GROUP_POLICY, SS_CMD_SET_GROUP_FIREWALL_POLICY,
      SS_CMD_SET_COMMON_GROUPS_POLICY, SS_CMD_SET_FW_GROUPS_POLICY, SS_CMD_SET_NEW_GROUPS_POLICY,
      SS_CMD_GET_CALC_BLOCKED_EXTS, SS_OUT_GET_CALC_BLOCKED_EXTS, SS_CMD_GET_BLOCKED_EXTS,
      SS_OUT_GET_BLOCKED_EXTS, SS_CMD_SET_BLOCKED_EXTS, SS_CMD_SET_BLOCKED_EXTS_ALL>(registry);
}

}  // namespace zt
