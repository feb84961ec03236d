// Client synchronisation and client-list records: the group's record types in one header.
#pragma once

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
