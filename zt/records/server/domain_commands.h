// Security-domain commands: client invitations, the session mode, hardware readers and the
// event log, the domain's options, vCenter registration, computer names and time.
#pragma once

#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/security_domain.h"
#include "zt/records/policy/time_values.h"
#include "zt/records/sync/server_registration.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

struct SS_CMD_ADD_CLIENT_INVITE {
  ZTUString name;
};

ZT_MEMBERLESS_RECORD(SS_CMD_GET_SESSMODE);

struct SS_OUT_GET_SESSMODE {
  DWORD sessMode = 0;
};

ZT_MEMBERLESS_RECORD(SS_CMD_SET_HW_READERS);
ZT_MEMBERLESS_RECORD(SS_CMD_SET_EVENTLOG);

struct SS_CMD_MODIFY_SECURITY_DOMAIN_OPTIONS {
  DWORD action = 0;
  ZTUString param;
  ZTUString param2;
};

ZT_MEMBERLESS_RECORD(SS_CMD_GET_SECURITY_DOMAIN_OPTIONS);

struct SS_OUT_GET_SECURITY_DOMAIN_OPTIONS {
  TZtSecurityDomain secDomain;
};

// Registers a security server in the domain; its access key is wiped with the record.
struct SS_CMD_REGISTER_SERVER_IN_DOMAIN {
  TZtRegisterServer regServer;
};

// The same, together with a client's registration in a server; the name has no prefix.
struct REGISTER_SERVER_IN_DOMAIN_AND_CLIENT_IN_SERVER {
  BOOL RegisterClient = 0;
  BOOL RegisterServer = 0;
  SS_CMD_REGISTER_SERVER_IN_DOMAIN rs;
};

struct SS_CMD_REGISTER_VCENTER {
  ZTUString compName;
};

// A computer renamed.
struct SS_CMD_SYNC_COMPUTER_NAME {
  ZTUString oldName;
  ZTUString newName;
};

// The security domain with this computer's name and a prepared options change.
struct TZtMySecurityDomain {
  TZtSecurityDomain secDomain;
  ZTUString myComputerName;
  SS_CMD_MODIFY_SECURITY_DOMAIN_OPTIONS sendNewComputerName;
};

// A time to set, with its time zone (which travels as its raw bytes).
struct ZtSyncTime {
  ZtSystemTime sysTime{};
  TIME_ZONE_INFORMATION timeZone{};
};

static_assert(sizeof(ZtSyncTime) == 188 && offsetof(ZtSyncTime, timeZone) == 16);

ZT_RECORD_TYPE(SS_CMD_ADD_CLIENT_INVITE);
ZT_RECORD_TYPE(SS_OUT_GET_SESSMODE);
ZT_RECORD_TYPE(SS_CMD_MODIFY_SECURITY_DOMAIN_OPTIONS);
ZT_RECORD_TYPE(SS_OUT_GET_SECURITY_DOMAIN_OPTIONS);
ZT_RECORD_TYPE(SS_CMD_REGISTER_SERVER_IN_DOMAIN);
ZT_RECORD_TYPE(REGISTER_SERVER_IN_DOMAIN_AND_CLIENT_IN_SERVER);
ZT_RECORD_TYPE(SS_CMD_REGISTER_VCENTER);
ZT_RECORD_TYPE(SS_CMD_SYNC_COMPUTER_NAME);
ZT_RECORD_TYPE(TZtMySecurityDomain);
ZT_RECORD_TYPE(ZtSyncTime);

// Registers this file's record types in declaration order.
void RegisterDomainCommandRecords(TypeRegistry& registry);

}  // namespace zt
