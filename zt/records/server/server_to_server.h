// Commands between the security servers of one security domain. Some names are the wire's
// own, spelling included: SS_SRV_CMD_SYNCRONIZATION, SS_SRV_OUT_SYNCRONIZATION and the reply
// SS_SRV_CMD_CHECKSRV_OUT.
#pragma once

#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/security_domain.h"
#include "zt/records/policy/time_values.h"
#include "zt/records/sync/dynamic_info.h"
#include "zt/records/sync/events_and_targets.h"
#include "zt/records/sync/server_registration.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Registers a server in the domain with its product version; the access key is wiped with
// the record.
struct SS_SRV_CMD_REGISTER_SERVER_IN_DOMAIN {
  TZtRegisterServer regServer;
  WORD ztVersion = 0;
  DWORD componentValue = 0;
};

ZT_MEMBERLESS_RECORD(SS_SRV_CMD_SYNCRONIZATION);

struct SS_SRV_OUT_SYNCRONIZATION {
  TZtSecurityDomain secDomain;
};

// A console connected to the initiating server.
struct SS_SRV_CMD_CONSOLECONNECTED_COMMAND {
  ZTUString initiatorServerName;
  INT actionFlag = 1;
};

struct SS_SRV_CMD_CHECKSRV {
  ZTUString initiatorServerName;
};

// When the checked server was turned on, and its name.
struct SS_SRV_CMD_CHECKSRV_OUT {
  TZtLockDateTime timeOfTurnedOn{};
  ZTUString initiatorServerNameOut;
};

// A client's status changed.
struct SS_SRV_CMD_SEND_CLIENT_STATUS {
  TZtLockDateTime dateTime{};
  TZtSSVTimeStamp timeStamp{};
  ZTUString clientName;
  TSSChangeStatus clientStatus;
};

// The events list changed.
struct SS_SRV_CMD_MODIFY_EVENTS_LIST {
  TZtSSVTimeStamp timeStamp{};
  TSSEventsOperationTo operationTo;
};

// A server was registered in the domain; jrnStatus starts as a failure until set.
struct SS_SRV_CMD_NOTIFY_REGISTER_SERVER {
  DWORD action = 0;
  ZTUString compName;
  NTSTATUS jrnStatus = static_cast<NTSTATUS>(0xC0000001);
};

ZT_RECORD_TYPE(SS_SRV_CMD_REGISTER_SERVER_IN_DOMAIN);
ZT_RECORD_TYPE(SS_SRV_OUT_SYNCRONIZATION);
ZT_RECORD_TYPE(SS_SRV_CMD_CONSOLECONNECTED_COMMAND);
ZT_RECORD_TYPE(SS_SRV_CMD_CHECKSRV);
ZT_RECORD_TYPE(SS_SRV_CMD_CHECKSRV_OUT);
ZT_RECORD_TYPE(SS_SRV_CMD_SEND_CLIENT_STATUS);
ZT_RECORD_TYPE(SS_SRV_CMD_MODIFY_EVENTS_LIST);
ZT_RECORD_TYPE(SS_SRV_CMD_NOTIFY_REGISTER_SERVER);

// Registers this file's record types in declaration order.
void RegisterServerToServerRecords(TypeRegistry& registry);

}  // namespace zt
