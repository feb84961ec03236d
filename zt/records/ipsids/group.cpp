// IPS application-control and IDS records: the group's registration, in the order the
// records are built on each other.
#include "zt/records/ipsids/group.h"

#include "zt/records/ipsids/app_control_holders.h"
#include "zt/records/ipsids/app_notifications.h"
#include "zt/records/ipsids/app_rules.h"
#include "zt/records/ipsids/ids_blocking.h"
#include "zt/records/ipsids/ids_heuristics.h"
#include "zt/records/ipsids/ids_host_rules.h"
#include "zt/records/ipsids/ids_net_rules.h"
#include "zt/records/ipsids/ids_variables.h"
#include "zt/records/ipsids/reg_keys.h"

namespace zt {

void RegisterIpsIdsRecords(TypeRegistry& registry) {
  RegisterAppRuleRecords(registry);
  RegisterRegKeyRecords(registry);
  RegisterAppControlHolderRecords(registry);
  RegisterAppNotificationRecords(registry);
  RegisterIdsHostRuleRecords(registry);
  RegisterIdsNetRuleRecords(registry);
  RegisterIdsVariableRecords(registry);
  RegisterIdsBlockingRecords(registry);
  RegisterIdsHeuristicsRecords(registry);
}

}  // namespace zt
