// Firewall, IPS statistics and network-profile records: the group's registration, in declaration order.
#include "records/firewall/group.h"

#include "records/firewall/rule_states.h"
#include "records/firewall/serialized_data.h"

namespace zt {

void RegisterFirewallRecords(TypeRegistry& registry) {
  RegisterRuleStateRecords(registry);
  RegisterSerializedDataRecords(registry);
}

}  // namespace zt
