// The start-up sequence of the process-wide registry.
#include "zt/records/control/group.h"
#include "zt/records/firewall/group.h"
#include "zt/records/ipsids/group.h"
#include "zt/records/journal/group.h"
#include "zt/records/policy/group.h"
#include "zt/records/server/group.h"
#include "zt/records/sync/group.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

// Subsystem order: every base type is registered before the types derived from it.
void RegisterRecordGroups(TypeRegistry& registry) {
  RegisterPolicyRecords(registry);
  RegisterJournalRecords(registry);
  RegisterFirewallRecords(registry);
  RegisterControlRecords(registry);
  RegisterIpsIdsRecords(registry);
  RegisterSyncRecords(registry);
  RegisterServerRecords(registry);
}

}  // namespace zt
