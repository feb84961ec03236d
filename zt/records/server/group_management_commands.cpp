// Group and client management commands.
#include "zt/records/server/group_management_commands.h"

#include "zt/records/server/command_members.h"

// Describes the members of the records that manage client groups and the clients in them, and
// registers them with the caller's registry. Most are one or two names, so the lists for a single
// client or group name are reused wherever the field names match.
ZT_SHARED_MEMBERS(GroupInfoMembers) { ZT_MEMBER(groupInfo, "TSSClientFullGroupName"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_SET_GROUP_PARENT, GroupInfoMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_PARENT, GroupNameMembers);
// Holds a group name as well, but in a field called parentGroup, so GroupNameMembers does not
// apply.
ZT_DESCRIBE(zt::SS_OUT_GET_GROUP_PARENT) { ZT_MEMBER(parentGroup, "ZTUString"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_ADD_CLIENT_GROUP, GroupInfoMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_DEL_CLIENT_GROUP, GroupNameMembers);

ZT_DESCRIBE(zt::SS_CMD_RENAME_CLIENT_GROUP) {
  ZT_MEMBER(oldGroupName, "ZTUString");
  ZT_MEMBER(newGroupName, "ZTUString");
}

ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_GROUP, ClientNameMembers);
// The reply uses the list that group requests use, because it derives from SsGroupNameCommand.
ZT_DESCRIBE_WITH(zt::SS_OUT_GET_CLIENT_GROUP, GroupNameMembers);

ZT_DESCRIBE(zt::SS_CMD_MOVE_CLIENT_TO_GROUP) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(groupName, "ZTUString");
}

ZT_DESCRIBE_WITH(zt::SS_CMD_IF_GROUP_HAS_CLIENTS, GroupNameMembers);
// Stored as a one-byte WireBool but declared to the peers as bool, unlike the four-byte BOOL
// switches of other commands.
ZT_DESCRIBE(zt::SS_OUT_IF_GROUP_HAS_CLIENTS) { ZT_MEMBER(groupHasClients, "bool"); }
ZT_DESCRIBE(zt::SS_CMD_ADD_CLIENT) { ZT_MEMBER(client, "TZtRegisterClient"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_DELETE_CLIENT, ClientNameMembers);

ZT_DESCRIBE(zt::SS_CMD_RENAME_CLIENT) {
  // The current name comes first and the new one second; both are strings, so a swap would not
  // show up as a type mismatch.
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(newName, "ZTUString");
}

namespace zt {

void RegisterGroupManagementCommandRecords(TypeRegistry& registry) {
  RegisterRecords<SS_CMD_SET_GROUP_PARENT, SS_CMD_GET_GROUP_PARENT, SS_OUT_GET_GROUP_PARENT,
                  SS_CMD_ADD_CLIENT_GROUP, SS_CMD_DEL_CLIENT_GROUP, SS_CMD_RENAME_CLIENT_GROUP,
                  SS_CMD_GET_CLIENT_GROUP, SS_OUT_GET_CLIENT_GROUP, SS_CMD_MOVE_CLIENT_TO_GROUP,
                  SS_CMD_IF_GROUP_HAS_CLIENTS, SS_OUT_IF_GROUP_HAS_CLIENTS, SS_CMD_ADD_CLIENT,
                  SS_CMD_DELETE_CLIENT, SS_CMD_RENAME_CLIENT>(registry);
}

}  // namespace zt
