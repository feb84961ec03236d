// Security-domain commands: member descriptions.
#include "zt/records/server/domain_commands.h"

#include "zt/serializer/members/builder.h"

// Describes the members of the security-domain, session-mode, vCenter, computer-name and time
// records and registers them with the caller's registry. Two of the records contain another
// command from the same family, so the contained command is described and registered before its
// holder.
ZT_DESCRIBE(zt::SS_CMD_ADD_CLIENT_INVITE) { ZT_MEMBER(name, "ZTUString"); }

ZT_DESCRIBE(zt::SS_OUT_GET_SESSMODE) { ZT_MEMBER(sessMode, "DWORD"); }

ZT_DESCRIBE(zt::SS_CMD_MODIFY_SECURITY_DOMAIN_OPTIONS) {
  ZT_MEMBER(action, "DWORD");
  ZT_MEMBER(param, "ZTUString");
  ZT_MEMBER(param2, "ZTUString");
}

ZT_DESCRIBE(zt::SS_OUT_GET_SECURITY_DOMAIN_OPTIONS) { ZT_MEMBER(secDomain, "TZtSecurityDomain"); }

ZT_DESCRIBE(zt::SS_CMD_REGISTER_SERVER_IN_DOMAIN) { ZT_MEMBER(regServer, "TZtRegisterServer"); }

ZT_DESCRIBE(zt::REGISTER_SERVER_IN_DOMAIN_AND_CLIENT_IN_SERVER) {
  ZT_MEMBER(RegisterClient, "BOOL");
  ZT_MEMBER(RegisterServer, "BOOL");
  // Nests a whole command under its registered name; renaming that command means changing this
  // text too.
  ZT_MEMBER(rs, "SS_CMD_REGISTER_SERVER_IN_DOMAIN");
}

ZT_DESCRIBE(zt::SS_CMD_REGISTER_VCENTER) { ZT_MEMBER(compName, "ZTUString"); }

ZT_DESCRIBE(zt::SS_CMD_SYNC_COMPUTER_NAME) {
  ZT_MEMBER(oldName, "ZTUString");
  ZT_MEMBER(newName, "ZTUString");
}

ZT_DESCRIBE(zt::TZtMySecurityDomain) {
  ZT_MEMBER(secDomain, "TZtSecurityDomain");
  ZT_MEMBER(myComputerName, "ZTUString");
  ZT_MEMBER(sendNewComputerName, "SS_CMD_MODIFY_SECURITY_DOMAIN_OPTIONS");
}

ZT_DESCRIBE(zt::ZtSyncTime) {
  ZT_MEMBER(sysTime, "ZtSystemTime");
  // The zone starts at offset 16, after sysTime, and its 172 bytes bring the record to the 188
  // that the header asserts.
  ZT_MEMBER(timeZone, "TIME_ZONE_INFORMATION");
}

namespace zt {

void RegisterDomainCommandRecords(TypeRegistry& registry) {
  // Four of the fourteen types are memberless and appear only here: SS_CMD_GET_SESSMODE,
  // SS_CMD_SET_HW_READERS, SS_CMD_SET_EVENTLOG and SS_CMD_GET_SECURITY_DOMAIN_OPTIONS.
  RegisterRecords<SS_CMD_ADD_CLIENT_INVITE, SS_CMD_GET_SESSMODE, SS_OUT_GET_SESSMODE,
                  SS_CMD_SET_HW_READERS, SS_CMD_SET_EVENTLOG, SS_CMD_MODIFY_SECURITY_DOMAIN_OPTIONS,
                  SS_CMD_GET_SECURITY_DOMAIN_OPTIONS, SS_OUT_GET_SECURITY_DOMAIN_OPTIONS,
                  SS_CMD_REGISTER_SERVER_IN_DOMAIN, REGISTER_SERVER_IN_DOMAIN_AND_CLIENT_IN_SERVER,
                  SS_CMD_REGISTER_VCENTER, SS_CMD_SYNC_COMPUTER_NAME, TZtMySecurityDomain,
                  ZtSyncTime>(registry);
}

}  // namespace zt
