// The policies segment of a client synchronisation: member descriptions.
#include "zt/records/sync/sync_policies.h"

#include "zt/serializer/members/builder.h"

ZT_DESCRIBE(zt::ZtSyncPolicies) {
  ZT_MEMBER(logon, "TZtLogonPolicy");
  ZT_MEMBER(audit, "TZtAuditPolicy");
  ZT_MEMBER(integrity, "TZtIntegrityPolicy");
  ZT_MEMBER(clearing, "TZtClearingPolicy");
  ZT_MEMBER(firewall, "ZTFW_GlobalSettings");
  ZT_MEMBER(EventLogPolicy, "TZtEventLogPolicy");
}

namespace zt {

void RegisterSyncPolicyRecords(TypeRegistry& registry) {
  RegisterRecords<ZtSyncPolicies>(registry);
}

}  // namespace zt
