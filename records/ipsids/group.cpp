// IPS application-control and IDS records: the group's registration, in declaration order.
#include "records/ipsids/group.h"

#include "records/ipsids/app_notifications.h"
#include "records/ipsids/app_rules.h"
#include "records/ipsids/reg_keys.h"

namespace zt {

void RegisterIpsIdsRecords(TypeRegistry& registry) {
  RegisterAppRuleRecords(registry);
  RegisterRegKeyRecords(registry);
  RegisterAppNotificationRecords(registry);
}

}  // namespace zt
