// The security domain, the security server's command cache and client status records.
#include "zt/records/policy/security_domain.h"

#include "zt/serializer/members/builder.h"

// Sets up the pointer lists of cached commands and status changes, then describes the records
// built on them. The per-server and per-client records have the same shape, a name and a list, and
// the elements of both lists carry a time stamp.
ZT_POINTER_LIST_INSTANCE(zt::TSSCmdCacheItem, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSClnStatusItem, kDestroy, kMembers);

ZT_DESCRIBE(zt::TZtSecurityDomain) {
  ZT_MEMBER(domainName, "ZTUString");
  ZT_MEMBER(secServersList, "ZtListZtNew<ZTUString>");
}

ZT_DESCRIBE(zt::TSSCmdCacheItem) {
  ZT_MEMBER(cmdData, "ZtBinaryArray");
  // The same 1 that a constructed TSSCmdCacheItem has, so the two defaults agree.
  ZT_MEMBER(cmdPriority, "DWORD", 1);
  ZT_MEMBER(timeStamp, "TZtSSVTimeStamp");
}

ZT_DESCRIBE(zt::TZtSSServerCmdListItem) {
  ZT_MEMBER(serverName, "ZTUString");
  ZT_MEMBER(srvCmdCacheList, "ZtListZtNew<TSSCmdCacheItem>");
}

ZT_DESCRIBE(zt::TSSClnStatusItem) {
  ZT_MEMBER(cmdID, "DWORD");
  // The enumeration names no values, so the status is simply a 32-bit number here.
  ZT_MEMBER(newStatus, "TSSClientStatus");
  ZT_MEMBER(timeStamp, "TZtSSVTimeStamp");
  ZT_MEMBER(usParam, "ZTUString");
  ZT_MEMBER(dwParam, "DWORD");
}

ZT_DESCRIBE(zt::TZtSSClientStatusListItem) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(clnStatusChngList, "ZtListZtNew<TSSClnStatusItem>");
}

ZT_DESCRIBE(zt::SS_CMD_GET_CONSOLE_STATUS) { ZT_MEMBER(consoleState, "DWORD"); }

ZT_DESCRIBE(zt::TZtServersForSync) { ZT_MEMBER(secServersList, "ZtListZtNew<ZTUString>"); }

// This record has no members to describe; the cast to void keeps the unused zt_record from raising
// a warning.
ZT_DESCRIBE(zt::SS_CMD_GET_SECURITYDOMAIN_SYNC) { (void)zt_record; }

ZT_DESCRIBE(zt::SS_CMD_SET_SECURITYDOMAIN_SYNC) { ZT_MEMBER(secServerName, "ZTUString"); }

namespace zt {

// Each list element type comes before the record that holds its list.
void RegisterSecurityDomainRecords(TypeRegistry& registry) {
  RegisterRecords<TZtSecurityDomain, TSSCmdCacheItem, TZtSSServerCmdListItem, TSSClnStatusItem,
                  TZtSSClientStatusListItem, SS_CMD_GET_CONSOLE_STATUS, TZtServersForSync,
                  SS_CMD_GET_SECURITYDOMAIN_SYNC, SS_CMD_SET_SECURITYDOMAIN_SYNC>(registry);
}

}  // namespace zt
