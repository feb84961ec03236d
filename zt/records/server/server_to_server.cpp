// Server-to-server commands: member descriptions.
#include "zt/records/server/server_to_server.h"

#include "zt/serializer/members/builder.h"

// Describes the members of the commands that security servers send each other and registers the
// records. Each entry gives a member and its type name, with a third argument where the default is
// not zero or empty. Those defaults repeat the initialisers in the header's structs, so the two
// places have to change together.
ZT_DESCRIBE(zt::SS_SRV_CMD_REGISTER_SERVER_IN_DOMAIN) {
  ZT_MEMBER(regServer, "TZtRegisterServer");
  ZT_MEMBER(ztVersion, "WORD");
  ZT_MEMBER(componentValue, "DWORD");
}

ZT_DESCRIBE(zt::SS_SRV_OUT_SYNCRONIZATION) { ZT_MEMBER(secDomain, "TZtSecurityDomain"); }

ZT_DESCRIBE(zt::SS_SRV_CMD_CONSOLECONNECTED_COMMAND) {
  ZT_MEMBER(initiatorServerName, "ZTUString");
  // The default 1 equals the struct's own initialiser; a record whose sender leaves the flag alone
  // therefore carries 1, not 0.
  ZT_MEMBER(actionFlag, "INT", 1);
}

ZT_DESCRIBE(zt::SS_SRV_CMD_CHECKSRV) { ZT_MEMBER(initiatorServerName, "ZTUString"); }

ZT_DESCRIBE(zt::SS_SRV_CMD_CHECKSRV_OUT) {
  ZT_MEMBER(timeOfTurnedOn, "TZtLockDateTime");
  ZT_MEMBER(initiatorServerNameOut, "ZTUString");
}

ZT_DESCRIBE(zt::SS_SRV_CMD_SEND_CLIENT_STATUS) {
  ZT_MEMBER(dateTime, "TZtLockDateTime");
  ZT_MEMBER(timeStamp, "TZtSSVTimeStamp");
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(clientStatus, "TSSChangeStatus");
}

ZT_DESCRIBE(zt::SS_SRV_CMD_MODIFY_EVENTS_LIST) {
  ZT_MEMBER(timeStamp, "TZtSSVTimeStamp");
  ZT_MEMBER(operationTo, "TSSEventsOperationTo");
}

ZT_DESCRIBE(zt::SS_SRV_CMD_NOTIFY_REGISTER_SERVER) {
  ZT_MEMBER(action, "DWORD");
  ZT_MEMBER(compName, "ZTUString");
  // The two top bits of 0xC0000001 mark an error in an NTSTATUS, so a record whose status was not
  // filled in reads as failed. The literal is unsigned, hence the cast to the status type.
  ZT_MEMBER(jrnStatus, "NTSTATUS", static_cast<zt::NTSTATUS>(0xC0000001));
}

namespace zt {

void RegisterServerToServerRecords(TypeRegistry& registry) {
  RegisterRecords<SS_SRV_CMD_REGISTER_SERVER_IN_DOMAIN, SS_SRV_CMD_SYNCRONIZATION,
                  SS_SRV_OUT_SYNCRONIZATION, SS_SRV_CMD_CONSOLECONNECTED_COMMAND,
                  SS_SRV_CMD_CHECKSRV, SS_SRV_CMD_CHECKSRV_OUT, SS_SRV_CMD_SEND_CLIENT_STATUS,
                  SS_SRV_CMD_MODIFY_EVENTS_LIST, SS_SRV_CMD_NOTIFY_REGISTER_SERVER>(registry);
}

}  // namespace zt
