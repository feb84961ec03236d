// Group and client management commands.
#pragma once

#include "zt/records/control/server_link.h"
#include "zt/records/server/command.h"
#include "zt/records/sync/events_and_targets.h"

namespace zt {

// A group with its parent: sets the parent of the group it names, or adds the group.
struct SsGroupInfoCommand {
  TSSClientFullGroupName groupInfo;
};
struct SS_CMD_SET_GROUP_PARENT : SsGroupInfoCommand {};
struct SS_CMD_ADD_CLIENT_GROUP : SsGroupInfoCommand {};

// Asks for the parent of the named group; the reply names the parent.
struct SS_CMD_GET_GROUP_PARENT : SsGroupNameCommand {};
struct SS_OUT_GET_GROUP_PARENT {
  ZTUString parentGroup;
};

// Deletes the named group.
struct SS_CMD_DEL_CLIENT_GROUP : SsGroupNameCommand {};

// Renames a group.
struct SS_CMD_RENAME_CLIENT_GROUP {
  ZTUString oldGroupName;
  ZTUString newGroupName;
};

// Asks for the group of the named client; the reply names the group.
struct SS_CMD_GET_CLIENT_GROUP : SsClientNameCommand {};
struct SS_OUT_GET_CLIENT_GROUP : SsGroupNameCommand {};

// Moves the named client into the named group.
struct SS_CMD_MOVE_CLIENT_TO_GROUP {
  ZTUString clientName;
  ZTUString groupName;
};

// Asks whether the named group has clients.
struct SS_CMD_IF_GROUP_HAS_CLIENTS : SsGroupNameCommand {};

#pragma pack(push, 1)
struct SS_OUT_IF_GROUP_HAS_CLIENTS {
  WireBool groupHasClients = 0;
};
#pragma pack(pop)
static_assert(sizeof(SS_OUT_IF_GROUP_HAS_CLIENTS) == 1);

// Adds a client given by its registration.
struct SS_CMD_ADD_CLIENT {
  TZtRegisterClient client;
};

// Deletes the named client, or gives it a new name.
struct SS_CMD_DELETE_CLIENT : SsClientNameCommand {};
struct SS_CMD_RENAME_CLIENT {
  ZTUString clientName;
  ZTUString newName;
};

ZT_RECORD_TYPE(SS_CMD_SET_GROUP_PARENT);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_PARENT);
ZT_RECORD_TYPE(SS_OUT_GET_GROUP_PARENT);
ZT_RECORD_TYPE(SS_CMD_ADD_CLIENT_GROUP);
ZT_RECORD_TYPE(SS_CMD_DEL_CLIENT_GROUP);
ZT_RECORD_TYPE(SS_CMD_RENAME_CLIENT_GROUP);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_GROUP);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_GROUP);
ZT_RECORD_TYPE(SS_CMD_MOVE_CLIENT_TO_GROUP);
ZT_RECORD_TYPE(SS_CMD_IF_GROUP_HAS_CLIENTS);
ZT_RECORD_TYPE(SS_OUT_IF_GROUP_HAS_CLIENTS);
ZT_RECORD_TYPE(SS_CMD_ADD_CLIENT);
ZT_RECORD_TYPE(SS_CMD_DELETE_CLIENT);
ZT_RECORD_TYPE(SS_CMD_RENAME_CLIENT);

// Registers this file's record types in declaration order.
void RegisterGroupManagementCommandRecords(TypeRegistry& registry);

}  // namespace zt
