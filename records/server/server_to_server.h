// Commands between the security servers of one security domain. Some names are the wire's
// own, spelling included: SS_SRV_CMD_SYNCRONIZATION, SS_SRV_OUT_SYNCRONIZATION and the reply
// SS_SRV_CMD_CHECKSRV_OUT.
#pragma once

#include "core/wide_string.h"
#include "platform/types.h"
#include "records/policy/security_domain.h"
#include "records/policy/time_values.h"
#include "registry/record.h"

namespace zt {

class TypeRegistry;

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

// A server was registered in the domain; jrnStatus starts as a failure until set.
struct SS_SRV_CMD_NOTIFY_REGISTER_SERVER {
  DWORD action = 0;
  ZTUString compName;
  NTSTATUS jrnStatus = static_cast<NTSTATUS>(0xC0000001);
};

ZT_RECORD_TYPE(SS_SRV_OUT_SYNCRONIZATION);
ZT_RECORD_TYPE(SS_SRV_CMD_CONSOLECONNECTED_COMMAND);
ZT_RECORD_TYPE(SS_SRV_CMD_CHECKSRV);
ZT_RECORD_TYPE(SS_SRV_CMD_CHECKSRV_OUT);
ZT_RECORD_TYPE(SS_SRV_CMD_NOTIFY_REGISTER_SERVER);

// Registers this file's record types in declaration order.
void RegisterServerToServerRecords(TypeRegistry& registry);

}  // namespace zt
