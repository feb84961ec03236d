// IPS application-control and IDS records: the group's registration, in declaration order.
#include "records/ipsids/group.h"

#include "records/ipsids/ids_blocking.h"
#include "records/ipsids/ids_heuristics.h"
#include "records/ipsids/ids_host_rules.h"
#include "records/ipsids/ids_net_rules.h"
#include "records/ipsids/ids_variables.h"

namespace zt {

void RegisterIpsIdsRecords(TypeRegistry& registry) {
  RegisterIdsHostRuleRecords(registry);
  RegisterIdsNetRuleRecords(registry);
  RegisterIdsVariableRecords(registry);
  RegisterIdsBlockingRecords(registry);
  RegisterIdsHeuristicsRecords(registry);
}

}  // namespace zt
