// Client tree, client description, status and synchronisation-CRC commands.
#pragma once

#include "records/server/command.h"
#include "records/sync/crc_records.h"

namespace zt {

#pragma pack(push, 1)

// Asks for the tree of clients and groups: the client types wanted (a bit mask, by default
// the three lowest types) and three switches.
struct SS_CMD_GET_TREE {
  DWORD clientTypeMask = 7;
  WireBool bIsForTree = 1;
  WireBool bOnlyGroup = 0;
  WireBool bOnlyClient = 0;
};

// Asks for the changes of the tree, for the client types wanted.
struct SS_CMD_GET_TREE_DIFF {
  DWORD clientTypeMask = 7;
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

// A client's description, asked for by the client's name.
struct SS_CMD_GET_CLIENT_DESCRIPTION : SsClientNameCommand {};
struct SS_OUT_GET_CLIENT_DESCRIPTION {
  ZTUString description;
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
ZT_RECORD_TYPE(SS_CMD_GET_TREE_DIFF);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENTS_LIST_BY_GROUP);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_DESCRIPTION);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_DESCRIPTION);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_STATUS);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_SYNC_CRC);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_SYNC_CRC);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_SYNC_CRC);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_ONE_SYNC_CRC);

// Registers this file's record types in declaration order.
void RegisterClientTreeCommandRecords(TypeRegistry& registry);

}  // namespace zt
