// The security domain, the security server's command cache and client status records.
#pragma once

#include <cstdint>

#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A security domain: its name and the names of its security servers.
struct TZtSecurityDomain {
  ZTUString domainName;
  ZtListZtNew<ZTUString> secServersList;
};

// One cached command: its bytes, a priority and a time stamp. A copy keeps an attached
// command buffer attached to the same memory; an owned one is copied.
struct TSSCmdCacheItem {
  ZtBinaryArray cmdData;
  uint32_t cmdPriority = 1;
  TZtSSVTimeStamp timeStamp;
};

// The cached commands of one server.
struct TZtSSServerCmdListItem {
  ZTUString serverName;
  ZtListZtNew<TSSCmdCacheItem> srvCmdCacheList;
};

// The state of a client, carried as its 32-bit value.
enum class _TSSClientStatus : uint32_t {};
using TSSClientStatus = _TSSClientStatus;

// One status change of a client, with a text and a number that go with it.
struct TSSClnStatusItem {
  uint32_t cmdID = 0;
  TSSClientStatus newStatus{};
  TZtSSVTimeStamp timeStamp;
  ZTUString usParam;
  uint32_t dwParam = 0;
};

// The status changes of one client.
struct TZtSSClientStatusListItem {
  ZTUString clientName;
  ZtListZtNew<TSSClnStatusItem> clnStatusChngList;
};

// Asks for the console state.
struct SS_CMD_GET_CONSOLE_STATUS {
  uint32_t consoleState = 0;
};
static_assert(sizeof(SS_CMD_GET_CONSOLE_STATUS) == 4);

// The security servers to synchronise with.
struct TZtServersForSync {
  ZtListZtNew<ZTUString> secServersList;
};

// Asks which security server the domain synchronises with.
struct SS_CMD_GET_SECURITYDOMAIN_SYNC {};

// Sets the security server the domain synchronises with.
struct SS_CMD_SET_SECURITYDOMAIN_SYNC {
  ZTUString secServerName;
};

ZT_RECORD_TYPE(TZtSecurityDomain);
ZT_RECORD_TYPE(TSSCmdCacheItem);
ZT_RECORD_TYPE(TZtSSServerCmdListItem);
ZT_RECORD_TYPE(TSSClnStatusItem);
ZT_RECORD_TYPE(TZtSSClientStatusListItem);
ZT_RECORD_TYPE(SS_CMD_GET_CONSOLE_STATUS);
ZT_RECORD_TYPE(TZtServersForSync);
ZT_RECORD_TYPE(SS_CMD_GET_SECURITYDOMAIN_SYNC);
ZT_RECORD_TYPE(SS_CMD_SET_SECURITYDOMAIN_SYNC);

// Registers this file's record types in declaration order.
void RegisterSecurityDomainRecords(TypeRegistry& registry);

}  // namespace zt
