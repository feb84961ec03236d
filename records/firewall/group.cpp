// Firewall, IPS statistics and network-profile records: the group's registration, in declaration order.
#include "records/firewall/group.h"

#include "records/firewall/serialized_data.h"
#include "registry/builder.h"

namespace zt {

void RegisterFirewallRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_SET_ZT_SERIALIZED_DATA, CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(
      registry);
}

}  // namespace zt
