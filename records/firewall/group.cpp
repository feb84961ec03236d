// Firewall, IPS statistics and network-profile records: the group's registration, in the
// order the records are built on each other.
#include "records/firewall/group.h"

#include "records/firewall/connection_messages.h"
#include "records/firewall/domain_settings.h"
#include "records/firewall/filter_messages.h"
#include "records/firewall/filter_rules.h"
#include "records/firewall/ips_statistics.h"
#include "records/firewall/live_connections.h"
#include "records/firewall/network_profiles.h"
#include "records/firewall/protocol_model.h"
#include "records/firewall/rule_commands.h"
#include "records/firewall/rule_management.h"
#include "records/firewall/rule_states.h"
#include "records/firewall/serialized_data.h"
#include "records/firewall/traffic_records.h"
#include "records/firewall/web_ips_messages.h"
#include "records/firewall/web_rules.h"

namespace zt {

// Fills the given registry with the firewall, IPS and network records by handing it to each
// topic's registration function in turn. The includes are alphabetical but the calls are not: they
// follow which record holds which. Sorting the calls to match the includes would break that order.
void RegisterFirewallRecords(TypeRegistry& registry) {
  RegisterSerializedDataRecords(registry);
  RegisterRuleStateRecords(registry);
  RegisterProtocolModelRecords(registry);
  RegisterFilterRuleRecords(registry);
  RegisterWebRuleRecords(registry);
  RegisterTrafficRecords(registry);
  RegisterNetworkProfileRecords(registry);
  RegisterLiveConnectionRecords(registry);
  RegisterIpsStatisticRecords(registry);
  RegisterRuleCommandRecords(registry);
  RegisterWebIpsMessageRecords(registry);
  // CTL_FW_OUT_EXCEPTIONS holds a ZtFWExceptionsArray, which RegisterFilterRuleRecords registers,
  // so this call must stay below that one.
  RegisterFilterMessageRecords(registry);
  RegisterConnectionMessageRecords(registry);
  RegisterRuleManagementRecords(registry);
  RegisterDomainFirewallRecords(registry);
}

}  // namespace zt
