// Accounts, units, removable keys and removable-device descriptors of clients and groups.
#pragma once

#include "zt/core/ptr_list.h"
#include "zt/records/server/command.h"
#include "zt/records/sync/dynamic_info.h"

namespace zt {

// The accounts of the named client, asked for and answered.
struct SS_CMD_GET_CLIENT_USERS : SsClientNameCommand {};
struct SS_OUT_GET_CLIENT_USERS {
  ZtListZtNew<TSSClientDynamicInfoAccount> users;
};

// Sets the accounts of the named client, whole or as changes (`bIsDelta`).
struct SS_CMD_SET_CLIENT_USERS {
  ZTUString clientName;
  ZtListZtNew<TSSClientDynamicInfoAccount> users;
  WireBool bIsDelta = 0;
};

// Sets the accounts of the named group.
struct SS_CMD_SET_GROUP_USERS {
  ZTUString groupName;
  ZtListZtNew<TSSClientDynamicInfoAccount> users;
};

// Adds or removes the listed accounts on all clients, as `action` says (none by default).
struct SS_CMD_ADDREMOVE_ALLCLIENTS_USERS {
  INT action = -1;
  ZtListZtNew<TSSClientDynamicInfoAccount> users;
};

// The domain's units with their status.
ZT_MEMBERLESS_RECORD(SS_CMD_GET_DOMAIN_UNITS_STATUS);
struct SS_OUT_GET_DOMAIN_UNITS_STATUS {
  ZtListZtNew<TSSGroupUnitStatus> domainUnits;
};

// The users, units, removable keys and descriptors of the named group, each with its status.
struct SS_CMD_GET_GROUP_USERS_STATUS : SsGroupNameCommand {};
struct SS_OUT_GET_GROUP_USERS_STATUS {
  ZtListZtNew<TSSGroupUserStatus> groupUsers;
};
struct SS_CMD_GET_GROUP_UNITS_STATUS : SsGroupNameCommand {};
struct SS_OUT_GET_GROUP_UNITS_STATUS {
  ZtListZtNew<TSSGroupUnitStatus> groupUnits;
};
struct SS_CMD_GET_GROUP_RMV_KEYS_STATUS : SsGroupNameCommand {};
struct SS_OUT_GET_GROUP_RMV_KEYS_STATUS {
  ZtListZtNew<TSSGroupRmvKeysStatus> groupRmvKeys;
};
struct SS_CMD_GET_GROUP_RMV_DESCRS_STATUS : SsGroupNameCommand {};
struct SS_OUT_GET_GROUP_RMV_DESCRS_STATUS {
  ZtListZtNew<TSSGroupRmvDescrStatus> groupRmvDescrs;
};

// The removable keys of the named client, asked for, answered and set (whole or as changes),
// and those of the named group.
struct SS_CMD_GET_CLIENT_RMV_KEYS : SsClientNameCommand {};
struct SS_OUT_GET_CLIENT_RMV_KEYS {
  ZtListZtNew<TSSClientDynamicInfoRmvKey> rmvKeys;
};
struct SS_CMD_SET_CLIENT_RMV_KEYS {
  ZTUString clientName;
  ZtListZtNew<TSSClientDynamicInfoRmvKey> rmvKeys;
  WireBool bIsDelta = 0;
};
struct SS_CMD_SET_GROUP_RMV_KEYS {
  ZTUString groupName;
  ZtListZtNew<TSSClientDynamicInfoRmvKey> rmvKeys;
};

// The same for removable-device descriptors.
struct SS_CMD_GET_CLIENT_RMV_DESCRS : SsClientNameCommand {};
struct SS_OUT_GET_CLIENT_RMV_DESCRS {
  ZtListZtNew<TSSClientDynamicInfoRmvDescr> rmvDescrs;
};
struct SS_CMD_SET_CLIENT_RMV_DESCRS {
  ZTUString clientName;
  ZtListZtNew<TSSClientDynamicInfoRmvDescr> rmvDescrs;
  WireBool bIsDelta = 0;
};
struct SS_CMD_SET_GROUP_RMV_DESCRS {
  ZTUString groupName;
  ZtListZtNew<TSSClientDynamicInfoRmvDescr> rmvDescrs;
};

// Deletes one removable-device descriptor on all clients. Its default resets the identity
// and the action and leaves the item's kind as it was.
struct SS_CMD_DEL_ALL_CLIENTS_RMV_DESCR {
  TSSClientDynamicInfoRmvDescr rmvDescr;
};

ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_USERS);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_USERS);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_USERS);
ZT_RECORD_TYPE(SS_CMD_SET_GROUP_USERS);
ZT_RECORD_TYPE(SS_CMD_ADDREMOVE_ALLCLIENTS_USERS);
ZT_RECORD_TYPE(SS_OUT_GET_DOMAIN_UNITS_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_USERS_STATUS);
ZT_RECORD_TYPE(SS_OUT_GET_GROUP_USERS_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_UNITS_STATUS);
ZT_RECORD_TYPE(SS_OUT_GET_GROUP_UNITS_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_RMV_KEYS_STATUS);
ZT_RECORD_TYPE(SS_OUT_GET_GROUP_RMV_KEYS_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_RMV_DESCRS_STATUS);
ZT_RECORD_TYPE(SS_OUT_GET_GROUP_RMV_DESCRS_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_RMV_KEYS);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_RMV_KEYS);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_RMV_KEYS);
ZT_RECORD_TYPE(SS_CMD_SET_GROUP_RMV_KEYS);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_RMV_DESCRS);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_RMV_DESCRS);
ZT_RECORD_TYPE(SS_CMD_SET_CLIENT_RMV_DESCRS);
ZT_RECORD_TYPE(SS_CMD_SET_GROUP_RMV_DESCRS);
ZT_RECORD_TYPE(SS_CMD_DEL_ALL_CLIENTS_RMV_DESCR);

// Registers this file's record types in declaration order.
void RegisterUnitStatusCommandRecords(TypeRegistry& registry);

}  // namespace zt
