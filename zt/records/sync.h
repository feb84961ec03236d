// Client synchronisation and client-list records: the group's record types in one header.
#pragma once

#include "zt/records/sync/client_list_items.h"
#include "zt/records/sync/client_lists.h"
#include "zt/records/sync/client_sync_params.h"
#include "zt/records/sync/crc_records.h"
#include "zt/records/sync/dynamic_info.h"
#include "zt/records/sync/events_and_targets.h"
#include "zt/records/sync/firewall_statistics.h"
#include "zt/records/sync/group_policy.h"
#include "zt/records/sync/inheritance_masks.h"
#include "zt/records/sync/segment_payloads.h"
#include "zt/records/sync/server_params.h"
#include "zt/records/sync/server_registration.h"
#include "zt/records/sync/siem_records.h"
#include "zt/records/sync/sync_headers.h"
#include "zt/records/sync/sync_policies.h"
