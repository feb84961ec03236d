// Accounts, units, removable keys and removable-device descriptors of clients and groups.
#include "zt/records/server/unit_status_commands.h"

#include "zt/records/server/command_members.h"

// Describes the records that read and change accounts, removable keys and removable-device
// descriptors, for one client, one group or all clients, and that read the status of units.
// Requests that only name their target use the shared client or group name lists, and replies
// carry a single list of items. The items differ by scope: client records use the
// TSSClientDynamicInfo types, while group status replies use the TSSGroup types. The group setters
// nevertheless take the client item types, so a group's status reply cannot be sent back as it
// stands.
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_USERS, ClientNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_USERS) {
  ZT_MEMBER(users, "ZtListZtNew<TSSClientDynamicInfoAccount>");
}
ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_USERS) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(users, "ZtListZtNew<TSSClientDynamicInfoAccount>");
  // Only the setters for a single client have this flag; the group setters below carry just a name
  // and a list, so code shared between the two cannot count on it.
  ZT_MEMBER(bIsDelta, "bool");
}
ZT_DESCRIBE(zt::SS_CMD_SET_GROUP_USERS) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(users, "ZtListZtNew<TSSClientDynamicInfoAccount>");
}
ZT_DESCRIBE(zt::SS_CMD_ADDREMOVE_ALLCLIENTS_USERS) {
  // The default is -1, not zero, so a sender has to choose the action explicitly and must not rely
  // on a zeroed field.
  ZT_MEMBER(action, "INT", -1);
  ZT_MEMBER(users, "ZtListZtNew<TSSClientDynamicInfoAccount>");
}

// Uses the same item type as the reply for one group's units, so both lists can be read by the
// same code; only the member name differs, domainUnits against groupUnits.
ZT_DESCRIBE(zt::SS_OUT_GET_DOMAIN_UNITS_STATUS) {
  ZT_MEMBER(domainUnits, "ZtListZtNew<TSSGroupUnitStatus>");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_USERS_STATUS, GroupNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_GROUP_USERS_STATUS) {
  ZT_MEMBER(groupUsers, "ZtListZtNew<TSSGroupUserStatus>");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_UNITS_STATUS, GroupNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_GROUP_UNITS_STATUS) {
  ZT_MEMBER(groupUnits, "ZtListZtNew<TSSGroupUnitStatus>");
}
// The request names the group, and its reply lists TSSGroupRmvKeysStatus items, not the
// TSSClientDynamicInfoRmvKey items that the key setters expect.
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_RMV_KEYS_STATUS, GroupNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_GROUP_RMV_KEYS_STATUS) {
  ZT_MEMBER(groupRmvKeys, "ZtListZtNew<TSSGroupRmvKeysStatus>");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_RMV_DESCRS_STATUS, GroupNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_GROUP_RMV_DESCRS_STATUS) {
  ZT_MEMBER(groupRmvDescrs, "ZtListZtNew<TSSGroupRmvDescrStatus>");
}

ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_RMV_KEYS, ClientNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_RMV_KEYS) {
  ZT_MEMBER(rmvKeys, "ZtListZtNew<TSSClientDynamicInfoRmvKey>");
}
// Has the same shape as the account setter: client name, list, then the delta flag. The descriptor
// setter below repeats it, so a change to one probably concerns all three.
ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_RMV_KEYS) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(rmvKeys, "ZtListZtNew<TSSClientDynamicInfoRmvKey>");
  ZT_MEMBER(bIsDelta, "bool");
}
ZT_DESCRIBE(zt::SS_CMD_SET_GROUP_RMV_KEYS) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(rmvKeys, "ZtListZtNew<TSSClientDynamicInfoRmvKey>");
}

ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_RMV_DESCRS, ClientNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_RMV_DESCRS) {
  ZT_MEMBER(rmvDescrs, "ZtListZtNew<TSSClientDynamicInfoRmvDescr>");
}
ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_RMV_DESCRS) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(rmvDescrs, "ZtListZtNew<TSSClientDynamicInfoRmvDescr>");
  ZT_MEMBER(bIsDelta, "bool");
}
// The target is a group name and the list holds client descriptor items, the same type that
// SS_OUT_GET_CLIENT_RMV_DESCRS returns, so descriptors read from a client fit here unchanged.
ZT_DESCRIBE(zt::SS_CMD_SET_GROUP_RMV_DESCRS) {
  ZT_MEMBER(groupName, "ZTUString");
  ZT_MEMBER(rmvDescrs, "ZtListZtNew<TSSClientDynamicInfoRmvDescr>");
}

// The default is assigned from a new item, whose assignment leaves the target's kind alone.
ZT_DESCRIBE(zt::SS_CMD_DEL_ALL_CLIENTS_RMV_DESCR) {
  // Carries one descriptor and no client name, unlike the setters above, which take a list and a
  // named target.
  ZT_MEMBER(rmvDescr, "TSSClientDynamicInfoRmvDescr");
}

namespace zt {

// SS_CMD_GET_DOMAIN_UNITS_STATUS appears only in this list, as it takes no member description
// above; each of the other types is described before it is registered.
void RegisterUnitStatusCommandRecords(TypeRegistry& registry) {
  RegisterRecords<
      SS_CMD_GET_CLIENT_USERS, SS_OUT_GET_CLIENT_USERS, SS_CMD_SET_CLIENT_USERS,
      SS_CMD_SET_GROUP_USERS, SS_CMD_ADDREMOVE_ALLCLIENTS_USERS, SS_CMD_GET_DOMAIN_UNITS_STATUS,
      SS_OUT_GET_DOMAIN_UNITS_STATUS, SS_CMD_GET_GROUP_USERS_STATUS, SS_OUT_GET_GROUP_USERS_STATUS,
      SS_CMD_GET_GROUP_UNITS_STATUS, SS_OUT_GET_GROUP_UNITS_STATUS,
      SS_CMD_GET_GROUP_RMV_KEYS_STATUS, SS_OUT_GET_GROUP_RMV_KEYS_STATUS,
      SS_CMD_GET_GROUP_RMV_DESCRS_STATUS, SS_OUT_GET_GROUP_RMV_DESCRS_STATUS,
      SS_CMD_GET_CLIENT_RMV_KEYS, SS_OUT_GET_CLIENT_RMV_KEYS, SS_CMD_SET_CLIENT_RMV_KEYS,
      SS_CMD_SET_GROUP_RMV_KEYS, SS_CMD_GET_CLIENT_RMV_DESCRS, SS_OUT_GET_CLIENT_RMV_DESCRS,
      SS_CMD_SET_CLIENT_RMV_DESCRS, SS_CMD_SET_GROUP_RMV_DESCRS, SS_CMD_DEL_ALL_CLIENTS_RMV_DESCR>(
      registry);
}

}  // namespace zt
