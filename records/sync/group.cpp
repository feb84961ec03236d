// Client synchronisation and client-list records: the group's registration, in declaration order.
#include "records/sync/group.h"

#include "records/sync/firewall_statistics.h"

namespace zt {

void RegisterSyncRecords(TypeRegistry& registry) { RegisterFirewallStatisticRecords(registry); }

}  // namespace zt
