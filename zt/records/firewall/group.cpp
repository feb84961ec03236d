// Firewall, IPS statistics and network-profile records: the group's registration, in the
// order the records are built on each other.
#include "zt/records/firewall/group.h"

#include "zt/records/firewall/connection_messages.h"
#include "zt/records/firewall/domain_settings.h"
#include "zt/records/firewall/filter_messages.h"
#include "zt/records/firewall/filter_rules.h"
#include "zt/records/firewall/ips_statistics.h"
#include "zt/records/firewall/live_connections.h"
#include "zt/records/firewall/network_profiles.h"
#include "zt/records/firewall/protocol_model.h"
#include "zt/records/firewall/rule_commands.h"
#include "zt/records/firewall/rule_management.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/firewall/traffic_records.h"
#include "zt/records/firewall/web_ips_messages.h"
#include "zt/records/firewall/web_rules.h"

namespace zt {

// Passes one registry through fifteen per-header functions, one after another. A new header in
// this group needs its own call here, or this function leaves its types unregistered.
void RegisterFirewallRecords(TypeRegistry& registry) {
  RegisterSerializedDataRecords(registry);
  RegisterRuleStateRecords(registry);
  RegisterProtocolModelRecords(registry);
  // Must stay ahead of the network profiles, whose header includes the filter rules, protocol
  // model and traffic records.
  RegisterFilterRuleRecords(registry);
  RegisterWebRuleRecords(registry);
  RegisterTrafficRecords(registry);
  RegisterNetworkProfileRecords(registry);
  // The live-connection header includes only the traffic records from this group, so this call has
  // to follow theirs but does not depend on the profiles.
  RegisterLiveConnectionRecords(registry);
  // The IPS statistics header includes no other header of this group.
  RegisterIpsStatisticRecords(registry);
  RegisterRuleCommandRecords(registry);
  RegisterWebIpsMessageRecords(registry);
  RegisterFilterMessageRecords(registry);
  RegisterConnectionMessageRecords(registry);
  RegisterRuleManagementRecords(registry);
  RegisterDomainFirewallRecords(registry);
}

}  // namespace zt
