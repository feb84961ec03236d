// Console registration, relayed driver requests and client information.
#include "zt/records/server/console_commands.h"

#include "zt/records/server/command_members.h"

// Describes the members of the console, driver-relay and client-information records, then enters
// those records in the registry the caller passes in. Records that inherit their fields from a
// common base share one member list, so a change to that list alters the layout of each record
// described with it.
ZT_SHARED_MEMBERS(UserAuthMembers) { ZT_MEMBER(authInfo, "TZtUserAuthInfo"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_REGISTER_CONSOLE, UserAuthMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_CHECK_ACTIVE, UserAuthMembers);

ZT_SHARED_MEMBERS(DriverCommandMembers) {
  ZT_MEMBER(ioctlCode, "DWORD");
  ZT_MEMBER(driverData, "ZtBinaryArray");
  ZT_MEMBER(cbOut, "DWORD");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_REMOTE_SS_DRV_CMD, DriverCommandMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_REMOTE_CLIENT_DRV_CMD, DriverCommandMembers);

ZT_SHARED_MEMBERS(DriverResponseMembers) { ZT_MEMBER(driverResponse, "ZtBinaryArray"); }
ZT_DESCRIBE_WITH(zt::SS_OUT_REMOTE_SS_DRV_CMD, DriverResponseMembers);
ZT_DESCRIBE_WITH(zt::SS_OUT_REMOTE_CLIENT_DRV_CMD, DriverResponseMembers);

ZT_DESCRIBE_WITH(zt::SS_CMD_REMOTE_CLIENT_DRV_AUTH, ClientNameMembers);
ZT_DESCRIBE_WITH(zt::SS_CMD_REMOTE_CLIENT_DISCONNECT, ClientNameMembers);

ZT_DESCRIBE(zt::SS_OUT_CHECK_ACTIVE) { ZT_MEMBER(eventsCount, "DWORD"); }
// ClientNameMembers cannot serve here: it names a field clientName, and this record calls its only
// string m_ClientName.
ZT_DESCRIBE(zt::SS_CMD_GET_CLIENT_INFO) { ZT_MEMBER(m_ClientName, "ZTUString"); }
ZT_DESCRIBE(zt::SS_OUT_GET_CLIENT_INFO) { ZT_MEMBER(m_ClientData, "TSSClientStruct"); }

namespace zt {

void RegisterConsoleCommandRecords(TypeRegistry& registry) {
  // The registry receives just the types listed here, so a record newly described above must be
  // added to this list as well.
  RegisterRecords<SS_CMD_REGISTER_CONSOLE, SS_CMD_REMOTE_SS_DRV_CMD, SS_OUT_REMOTE_SS_DRV_CMD,
                  SS_CMD_REMOTE_CLIENT_DRV_CMD, SS_OUT_REMOTE_CLIENT_DRV_CMD,
                  SS_CMD_REMOTE_CLIENT_DRV_AUTH, SS_CMD_REMOTE_CLIENT_DISCONNECT,
                  SS_CMD_CHECK_ACTIVE, SS_OUT_CHECK_ACTIVE, SS_CMD_GET_CLIENT_INFO,
                  SS_OUT_GET_CLIENT_INFO>(registry);
}

}  // namespace zt
