// Firewall, IPS statistics and network-profile records: the group's registration, in declaration order.
#include "records/firewall/group.h"

#include "records/firewall/connection_messages.h"
#include "records/firewall/serialized_data.h"

namespace zt {

void RegisterFirewallRecords(TypeRegistry& registry) {
  RegisterConnectionMessageRecords(registry);
  RegisterSerializedDataRecords(registry);
}

}  // namespace zt
