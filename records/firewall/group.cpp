// Firewall, IPS statistics and network-profile records: the group's registration, in declaration order.
#include "records/firewall/group.h"

#include "records/firewall/filter_expressions.h"
#include "records/firewall/protocol_model.h"
#include "records/firewall/serialized_data.h"

namespace zt {

void RegisterFirewallRecords(TypeRegistry& registry) {
  RegisterSerializedDataRecords(registry);
  RegisterProtocolModelRecords(registry);
  RegisterFilterExpressionRecords(registry);
}

}  // namespace zt
