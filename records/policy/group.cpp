// Account, configuration and security-policy records: the group's registration, in
// declaration order.
#include "records/policy/group.h"

#include "records/policy/firewall_filters.h"
#include "records/policy/firewall_settings.h"
#include "records/policy/identity.h"
#include "records/policy/ids_settings.h"
#include "records/policy/time_values.h"
#include "records/policy/user_rights.h"

namespace zt {

void RegisterPolicyRecords(TypeRegistry& registry) {
  RegisterIdentityRecords(registry);
  RegisterTimeValueRecords(registry);
  RegisterUserRightsRecords(registry);
  RegisterIdsSettingsRecords(registry);
  RegisterFirewallFilterRecords(registry);
  RegisterFirewallSettingsRecords(registry);
}

}  // namespace zt
