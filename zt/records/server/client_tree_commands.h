// Client tree, client description, status and synchronisation-CRC commands.
#pragma once

#include "zt/records/server/command.h"
#include "zt/records/sync/client_list_items.h"
#include "zt/records/sync/client_lists.h"
#include "zt/records/sync/crc_records.h"
#include "zt/records/sync/events_and_targets.h"

namespace zt {

#pragma pack(push, 1)

// Asks for the tree of clients and groups: the client types wanted (a bit mask, by default
// the three lowest types) and three switches.
struct SS_CMD_GET_TREE {
  CLIENT_TYPE_MASK clientTypeMask{7};
  WireBool bIsForTree = 1;
  WireBool bOnlyGroup = 0;
  WireBool bOnlyClient = 0;
};

// The tree: the clients, and the groups each with its parent.
struct SS_OUT_GET_TREE {
  ZtListZtNew<TSSClientStruct> clientsList;
  ZtListZtNew<TSSClientFullGroupName> groupsList;
};

// Asks for the changes of the tree, for the client types wanted.
struct SS_CMD_GET_TREE_DIFF {
  CLIENT_TYPE_MASK clientTypeMask{7};
};

// The changes of the tree: changed clients, a second client list and changed groups with
// their states.
struct SS_OUT_GET_TREE_DIFF {
  ZtListZtNew<TSSClientStruct> clientsListDiff;
  ZtListZtNew<TSSClientStruct> nsdList;
  ZtListZtNew<TSSClientGroupState> groupsListDiff;
};

// A client's status word.
struct SS_OUT_GET_CLIENT_STATUS {
  DWORD clientStatus = 0;
};

#pragma pack(pop)

static_assert(sizeof(SS_CMD_GET_TREE) == 7 && offsetof(SS_CMD_GET_TREE, bOnlyClient) == 6);
static_assert(sizeof(SS_CMD_GET_TREE_DIFF) == 4 && sizeof(SS_OUT_GET_CLIENT_STATUS) == 4);

// Asks for the clients of the named group.
struct SS_CMD_GET_CLIENTS_LIST_BY_GROUP {
  ZTUString group;
};
struct SS_OUT_GET_CLIENTS_LIST_BY_GROUP {
  ZtListZtNew<TSSClientStruct2> clients;
};

// A client's description, asked for by the client's name.
struct SS_CMD_GET_CLIENT_DESCRIPTION : SsClientNameCommand {};
struct SS_OUT_GET_CLIENT_DESCRIPTION {
  ZTUString description;
};

// Sets a client's description: carries the client's entry.
struct SS_CMD_SET_CLIENT_DESCRIPTION {
  TSSClientStruct client;
};

// Asks for a client's status and for its synchronisation CRCs.
struct SS_CMD_GET_CLIENT_STATUS : SsClientNameCommand {};
struct SS_CMD_GET_CLIENT_SYNC_CRC : SsClientNameCommand {};

// A client's synchronisation CRCs, as answered and as stored for the named client. The
// default is a new CRC record, with its eight IDS/IPS entries.
struct SS_OUT_GET_CLIENT_SYNC_CRC {
  ZtClientCrc32 clientCrc;
};
struct SS_CMD_SET_CLIENT_SYNC_CRC {
  ZTUString clientName;
  ZtClientCrc32 clientCrc;
};

// Stores one synchronisation CRC of the named client: the item (none by default) and its CRC.
struct SS_CMD_SET_CLIENT_ONE_SYNC_CRC {
  ZTUString clientName;
  DWORD syncItem = 0xFFFFFFFF;
  DWORD crc32 = 0;
};

ZT_RECORD_TYPE(SS_CMD_GET_TREE);
ZT_RECORD_TYPE(SS_OUT_GET_TREE);
ZT_RECORD_TYPE(SS_CMD_GET_TREE_DIFF);
ZT_RECORD_TYPE(SS_OUT_GET_TREE_DIFF);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENTS_LIST_BY_GROUP);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENTS_LIST_BY_GROUP);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_DESCRIPTION);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_DESCRIPTION);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_DESCRIPTION);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_STATUS);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_SYNC_CRC);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_SYNC_CRC);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_SYNC_CRC);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_ONE_SYNC_CRC);

// Registers this file's record types in declaration order.
void RegisterClientTreeCommandRecords(TypeRegistry& registry);

}  // namespace zt
