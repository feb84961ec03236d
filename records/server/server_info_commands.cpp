// Client options, server information and server parameter commands.
#include "records/server/server_info_commands.h"

#include "records/server/command_members.h"

// Describes and registers the records for client options, server information and group
// information. Requests that ask by client or group name take their members from the shared lists
// of command_members.h.
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_CLIENT_OPTIONS, ClientNameMembers);

ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_OPTIONS) {
  ZT_MEMBER(m_NonExisten, "BOOL");
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(ztVersion, "WORD");
  ZT_MEMBER(buildNumber, "WORD");
  ZT_MEMBER(updateNumber, "WORD");
  // The same 16-byte structure that SS_OUT_GET_DEACTIVATED_MODE carries alone.
  ZT_MEMBER(deactivatedMode, "TZtDeactivatedModeInfo");
  ZT_MEMBER(m_AntivirusStatus, "ZTAntivirusStatus");
}

ZT_DESCRIBE(zt::SS_CMD_GET_SERVER_SYS_INFO) { ZT_MEMBER(bGetFullInfo, "bool"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_GROUP_INFO, GroupNameMembers);

namespace zt {

void RegisterServerInfoCommandRecords(TypeRegistry& registry) {
  // SS_CMD_GET_SERVER_INFO has no description above but must still be listed here.
  RegisterRecords<SS_CMD_GET_CLIENT_OPTIONS, SS_OUT_GET_CLIENT_OPTIONS, SS_CMD_GET_SERVER_INFO,
                  SS_CMD_GET_SERVER_SYS_INFO, SS_CMD_GET_GROUP_INFO>(registry);
}

}  // namespace zt
