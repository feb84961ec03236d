// Firewall, IPS statistics and network-profile records: the group's registration, in declaration order.
#include "records/firewall/group.h"

#include "registry/builder.h"

namespace zt {

void RegisterFirewallRecords(TypeRegistry& registry) {
  RegisterRecords<>(registry);
}

}  // namespace zt
