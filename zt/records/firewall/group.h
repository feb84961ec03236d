// Firewall, IPS statistics and network-profile records: the group's registration.
#pragma once

namespace zt {

class TypeRegistry;

// Registers the group's record types in their declaration order.
void RegisterFirewallRecords(TypeRegistry& registry);

}  // namespace zt
