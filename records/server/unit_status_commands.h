// Accounts, units, removable keys and removable-device descriptors of clients and groups.
#pragma once

#include "records/server/command.h"

namespace zt {

// Asks for the accounts of the named client.
struct SS_CMD_GET_CLIENT_USERS : SsClientNameCommand {};

// Asks for the domain's units with their status.
ZT_MEMBERLESS_RECORD(SS_CMD_GET_DOMAIN_UNITS_STATUS);

// Ask for the users, units, removable keys and descriptors of the named group, each with
// its status.
struct SS_CMD_GET_GROUP_USERS_STATUS : SsGroupNameCommand {};
struct SS_CMD_GET_GROUP_UNITS_STATUS : SsGroupNameCommand {};
struct SS_CMD_GET_GROUP_RMV_KEYS_STATUS : SsGroupNameCommand {};
struct SS_CMD_GET_GROUP_RMV_DESCRS_STATUS : SsGroupNameCommand {};

// Ask for the removable keys and the removable-device descriptors of the named client.
struct SS_CMD_GET_CLIENT_RMV_KEYS : SsClientNameCommand {};
struct SS_CMD_GET_CLIENT_RMV_DESCRS : SsClientNameCommand {};

ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_USERS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_USERS_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_UNITS_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_RMV_KEYS_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_RMV_DESCRS_STATUS);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_RMV_KEYS);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_RMV_DESCRS);

// Registers this file's record types in declaration order.
void RegisterUnitStatusCommandRecords(TypeRegistry& registry);

}  // namespace zt
