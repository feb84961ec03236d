// Client synchronisation and client-list records: the group's registration, in declaration order.
#include "records/sync/group.h"

#include "records/sync/client_list_items.h"
#include "records/sync/client_lists.h"
#include "records/sync/client_sync_params.h"
#include "records/sync/crc_records.h"
#include "records/sync/dynamic_info.h"
#include "records/sync/events_and_targets.h"
#include "records/sync/firewall_statistics.h"
#include "records/sync/group_policy.h"
#include "records/sync/inheritance_masks.h"
#include "records/sync/segment_payloads.h"
#include "records/sync/server_params.h"
#include "records/sync/server_registration.h"
#include "records/sync/siem_records.h"
#include "records/sync/sync_headers.h"
#include "records/sync/sync_policies.h"

namespace zt {

// Fills the caller's registry by passing it through one helper per record family, in a fixed
// sequence. No result is checked between calls, so the caller gets no status back. Keep the order
// when adding a family: base types have to be registered before the types derived from them.
void RegisterSyncRecords(TypeRegistry& registry) {
  RegisterSyncHeaderRecords(registry);
  RegisterCrcRecords(registry);
  RegisterSegmentPayloadRecords(registry);
  RegisterServerRegistrationRecords(registry);
  RegisterFirewallStatisticRecords(registry);
  // Covers a single record, ZtSyncPolicies, whose six members use types declared under
  // records/policy rather than in this group.
  RegisterSyncPolicyRecords(registry);
  RegisterSiemRecords(registry);
  RegisterDynamicInfoRecords(registry);
  RegisterServerParamRecords(registry);
  // The item record TSSVCenterClientListItem goes in here, ahead of the client lists two calls
  // further down.
  RegisterClientListItemRecords(registry);
  RegisterClientSyncParamRecords(registry);
  RegisterClientListRecords(registry);
  RegisterPolicyMaskRecords(registry);
  RegisterSettingsMaskRecords(registry);
  RegisterGroupPolicyRecords(registry);
  RegisterEventAndTargetRecords(registry);
}

}  // namespace zt
