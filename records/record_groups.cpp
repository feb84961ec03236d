// The start-up sequence of the process-wide registry.
#include "records/control/group.h"
#include "records/firewall/group.h"
#include "records/ipsids/group.h"
#include "records/journal/group.h"
#include "records/policy/group.h"
#include "records/server/group.h"
#include "records/sync/group.h"
#include "serializer/registry/type_registry.h"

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
