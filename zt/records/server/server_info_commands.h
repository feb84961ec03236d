// Client options, server information and server parameter commands.
#pragma once

#include "zt/records/control/initialisation.h"
#include "zt/records/firewall/ips_statistics.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/server/command.h"
#include "zt/records/sync/server_params.h"

namespace zt {

// Asks for the options of the named client.
struct SS_CMD_GET_CLIENT_OPTIONS : SsClientNameCommand {};

// A client's options: its product version, build and update numbers, its deactivated-mode
// switches and the antivirus state it reports.
struct SS_OUT_GET_CLIENT_OPTIONS {
  BOOL m_NonExisten = 0;
  DWORD status = 0;
  WORD ztVersion = 0;
  WORD buildNumber = 0;
  WORD updateNumber = 0;
  TZtDeactivatedModeInfo deactivatedMode;
  ZTAntivirusStatus m_AntivirusStatus;
};

// Asks for the server's information.
ZT_MEMBERLESS_RECORD(SS_CMD_GET_SERVER_INFO);

// The server's information. Its default is a new information record, cleared.
struct SS_OUT_GET_SERVER_INFO {
  TSSServerInfo ssInfo;
};

#pragma pack(push, 1)
// Asks for the server's system information, in full or not.
struct SS_CMD_GET_SERVER_SYS_INFO {
  WireBool bGetFullInfo = 0;
};
#pragma pack(pop)
static_assert(sizeof(SS_CMD_GET_SERVER_SYS_INFO) == 1);

// The server's system information with its information.
struct SS_OUT_GET_SERVER_SYS_INFO {
  ZtSystemInfo ssSysInfo;
  TSSServerInfo ssInfo;
};

// Asks for the information of the named group.
struct SS_CMD_GET_GROUP_INFO : SsGroupNameCommand {};

// A group's information, carried in the server-information record.
struct SS_OUT_GET_GROUP_INFO {
  TSSServerInfo grInfo;
};

// Sets the server's parameters.
struct SS_CMD_SET_SERVER_PARAMS {
  TSSSecServerParams ssParams;
};

ZT_RECORD_TYPE(SS_CMD_GET_CLIENT_OPTIONS);
ZT_RECORD_TYPE(SS_OUT_GET_CLIENT_OPTIONS);
ZT_RECORD_TYPE(SS_OUT_GET_SERVER_INFO);
ZT_RECORD_TYPE(SS_CMD_GET_SERVER_SYS_INFO);
ZT_RECORD_TYPE(SS_OUT_GET_SERVER_SYS_INFO);
ZT_RECORD_TYPE(SS_CMD_GET_GROUP_INFO);
ZT_RECORD_TYPE(SS_OUT_GET_GROUP_INFO);
ZT_RECORD_TYPE(SS_CMD_SET_SERVER_PARAMS);

// Registers this file's record types in declaration order.
void RegisterServerInfoCommandRecords(TypeRegistry& registry);

}  // namespace zt
