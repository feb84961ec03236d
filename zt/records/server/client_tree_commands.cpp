// Client tree, client description, status and synchronisation-CRC commands.
#include "zt/records/server/client_tree_commands.h"

#include "zt/records/server/command_members.h"

// Describes the requests and answers about the client tree, client descriptions, status and
// synchronisation CRCs to the serializer, and registers them. The three requests that carry only a
// client's name share one member list, ClientNameMembers, as they share the base
// SsClientNameCommand in the header. Defaults given here repeat the header's initialisers and have
// to change with them.
ZT_POINTER_LIST_INSTANCE(zt::TSSClientFullGroupName, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSClientGroupState, kDestroy, kMembers);

ZT_DESCRIBE(zt::SS_CMD_GET_TREE) {
  // 7 is binary 111, so bits 0, 1 and 2 are set.
  ZT_MEMBER(clientTypeMask, "CLIENT_TYPE_MASK", 7);
  // The one switch that starts on; the two after it have no default here and start at 0 in the
  // header.
  ZT_MEMBER(bIsForTree, "bool", 1);
  ZT_MEMBER(bOnlyGroup, "bool");
  ZT_MEMBER(bOnlyClient, "bool");
}

ZT_DESCRIBE(zt::SS_OUT_GET_TREE) {
  ZT_MEMBER(clientsList, "ZtListZtNew<TSSClientStruct>");
  ZT_MEMBER(groupsList, "ZtListZtNew<TSSClientFullGroupName>");
}

ZT_DESCRIBE(zt::SS_CMD_GET_TREE_DIFF) { ZT_MEMBER(clientTypeMask, "CLIENT_TYPE_MASK", 7); }

ZT_DESCRIBE(zt::SS_OUT_GET_TREE_DIFF) {
  ZT_MEMBER(clientsListDiff, "ZtListZtNew<TSSClientStruct>");
  ZT_MEMBER(nsdList, "ZtListZtNew<TSSClientStruct>");
  ZT_MEMBER(groupsListDiff, "ZtListZtNew<TSSClientGroupState>");
}

ZT_DESCRIBE(zt::SS_CMD_GET_CLIENTS_LIST_BY_GROUP) { ZT_MEMBER(group, "ZTUString"); }
ZT_DESCRIBE(zt::SS_OUT_GET_CLIENTS_LIST_BY_GROUP) {
  ZT_MEMBER(clients, "ZtListZtNew<TSSClientStruct2>");
}

ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_DESCRIPTION, ClientNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_DESCRIPTION) { ZT_MEMBER(description, "ZTUString"); }
ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_DESCRIPTION) { ZT_MEMBER(client, "TSSClientStruct"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_STATUS, ClientNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_STATUS) { ZT_MEMBER(clientStatus, "DWORD"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_SYNC_CRC, ClientNameMembers);
ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_SYNC_CRC) { ZT_MEMBER(clientCrc, "ZtClientCrc32"); }
ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_SYNC_CRC) {
  // Written out because this record holds the name itself and does not derive from
  // SsClientNameCommand.
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(clientCrc, "ZtClientCrc32");
}

ZT_DESCRIBE(zt::SS_CMD_SET_CLIENT_ONE_SYNC_CRC) {
  ZT_MEMBER(clientName, "ZTUString");
  // All bits set stands for no item, so a record left at its defaults does not point at item 0.
  ZT_MEMBER(syncItem, "DWORD", 0xFFFFFFFFu);
  ZT_MEMBER(crc32, "DWORD");
}

namespace zt {

void RegisterClientTreeCommandRecords(TypeRegistry& registry) {
  RegisterRecords<SS_CMD_GET_TREE, SS_OUT_GET_TREE, SS_CMD_GET_TREE_DIFF, SS_OUT_GET_TREE_DIFF,
                  SS_CMD_GET_CLIENTS_LIST_BY_GROUP, SS_OUT_GET_CLIENTS_LIST_BY_GROUP,
                  SS_CMD_GET_CLIENT_DESCRIPTION, SS_OUT_GET_CLIENT_DESCRIPTION,
                  SS_CMD_SET_CLIENT_DESCRIPTION, SS_CMD_GET_CLIENT_STATUS, SS_OUT_GET_CLIENT_STATUS,
                  SS_CMD_GET_CLIENT_SYNC_CRC, SS_OUT_GET_CLIENT_SYNC_CRC,
                  SS_CMD_SET_CLIENT_SYNC_CRC, SS_CMD_SET_CLIENT_ONE_SYNC_CRC>(registry);
}

}  // namespace zt
