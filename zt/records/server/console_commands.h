// Console registration, relayed driver requests and client information.
#pragma once

#include "zt/core/binary_array.h"
#include "zt/records/control/logon.h"
#include "zt/records/server/command.h"
#include "zt/records/sync/client_list_items.h"

namespace zt {

#pragma pack(push, 1)

// A user authentication: the console's registration and the activity check.
struct SsUserAuthCommand {
  TZtUserAuthInfo authInfo;
};
struct SS_CMD_REGISTER_CONSOLE : SsUserAuthCommand {};
struct SS_CMD_CHECK_ACTIVE : SsUserAuthCommand {};

// The count of events the activity check answers with.
struct SS_OUT_CHECK_ACTIVE {
  DWORD eventsCount = 0;
};

#pragma pack(pop)

static_assert(sizeof(SS_CMD_REGISTER_CONSOLE) == 614 && sizeof(SS_CMD_CHECK_ACTIVE) == 614);
static_assert(sizeof(SS_OUT_CHECK_ACTIVE) == 4);

// A device control request relayed to the security server's driver (SS_) or to a client's
// driver (CLIENT_): the control code, its input bytes and the output size the caller expects.
// The records only carry it: nothing here sends it to a device, and whoever handles one
// decides whether the sender may.
struct SsDriverCommand {
  DWORD ioctlCode = 0;
  ZtBinaryArray driverData;
  DWORD cbOut = 0;
};
struct SS_CMD_REMOTE_SS_DRV_CMD : SsDriverCommand {};
struct SS_CMD_REMOTE_CLIENT_DRV_CMD : SsDriverCommand {};

// The driver's output bytes.
struct SsDriverResponse {
  ZtBinaryArray driverResponse;
};
struct SS_OUT_REMOTE_SS_DRV_CMD : SsDriverResponse {};
struct SS_OUT_REMOTE_CLIENT_DRV_CMD : SsDriverResponse {};

// Remote driver authorisation for a client, and the end of the remote connection to it.
struct SS_CMD_REMOTE_CLIENT_DRV_AUTH : SsClientNameCommand {};
struct SS_CMD_REMOTE_CLIENT_DISCONNECT : SsClientNameCommand {};

// Asks for one client's entry by name.
struct SS_CMD_GET_CLIENT_INFO {
  ZTUString m_ClientName;
};
struct SS_OUT_GET_CLIENT_INFO {
  TSSClientStruct m_ClientData;
};

ZT_RECORD_TYPE(SS_CMD_REGISTER_CONSOLE);
ZT_RECORD_TYPE(SS_CMD_REMOTE_SS_DRV_CMD);
ZT_RECORD_TYPE(SS_OUT_REMOTE_SS_DRV_CMD);
ZT_RECORD_TYPE(SS_CMD_REMOTE_CLIENT_DRV_CMD);
ZT_RECORD_TYPE(SS_OUT_REMOTE_CLIENT_DRV_CMD);
ZT_RECORD_TYPE(SS_CMD_REMOTE_CLIENT_DRV_AUTH);
ZT_RECORD_TYPE(SS_CMD_REMOTE_CLIENT_DISCONNECT);
ZT_RECORD_TYPE(SS_CMD_CHECK_ACTIVE);
ZT_RECORD_TYPE(SS_OUT_CHECK_ACTIVE);
ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_INFO);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_INFO);

// Registers this file's record types in declaration order.
void RegisterConsoleCommandRecords(TypeRegistry& registry);

}  // namespace zt
