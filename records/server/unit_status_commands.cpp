// Accounts, units, removable keys and removable-device descriptors of clients and groups.
#include "records/server/unit_status_commands.h"

#include "records/server/command_members.h"

// Ties each request for accounts, units, removable keys or device descriptors to a shared member
// list, then registers them. The list has to match the request's base in the header:
// ClientNameMembers for SsClientNameCommand, GroupNameMembers for SsGroupNameCommand.
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_USERS, ClientNameMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_USERS_STATUS, GroupNameMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_UNITS_STATUS, GroupNameMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_RMV_KEYS_STATUS, GroupNameMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_RMV_DESCRS_STATUS, GroupNameMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_RMV_KEYS, ClientNameMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_RMV_DESCRS, ClientNameMembers);

namespace zt {

void RegisterUnitStatusCommandRecords(TypeRegistry& registry) {
  // SS_CMD_GET_DOMAIN_UNITS_STATUS is declared memberless, so it needs a place here but no
  // description above.
  RegisterRecords<SS_CMD_GET_CLIENT_USERS, SS_CMD_GET_DOMAIN_UNITS_STATUS,
                  SS_CMD_GET_GROUP_USERS_STATUS, SS_CMD_GET_GROUP_UNITS_STATUS,
                  SS_CMD_GET_GROUP_RMV_KEYS_STATUS, SS_CMD_GET_GROUP_RMV_DESCRS_STATUS,
                  SS_CMD_GET_CLIENT_RMV_KEYS, SS_CMD_GET_CLIENT_RMV_DESCRS>(registry);
}

}  // namespace zt
